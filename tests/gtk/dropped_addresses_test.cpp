#include "platform/linux/webview/dropped_addresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarnwick::gtk {
namespace {

constexpr std::int64_t kMs = 1000;
constexpr std::int64_t kDropAtUs = 5000 * kMs;
constexpr char kLink[] = "http://127.0.0.1:8000/dropped.html";

struct LoadCase {
  const char* name;
  const char* uri;
  std::int64_t afterDropUs;
  bool refused;
};

// clang-format off
constexpr LoadCase kCases[] = {
    {"AtOnce",                    kLink,                                  0,           true},
    {"AFewMillisecondsLater",     kLink,                                  3 * kMs,     true},
    {"LateOnALoadedMachine",      kLink,                                  1500 * kMs,  true},
    {"AtTheEndOfTheWindow",       kLink,                                  2000 * kMs,  true},
    {"AfterTheWindow",            kLink,                                  2001 * kMs,  false},
    {"MuchLater",                 kLink,                                  60000 * kMs, false},
    {"WithATrailingSlash",        "http://127.0.0.1:8000/dropped.html/",  1500 * kMs,  true},
    {"AnotherAddress",            "http://127.0.0.1:8000/game.html",      3 * kMs,     false},
};
// clang-format on

class DroppedAddressesTest : public testing::TestWithParam<LoadCase> {};

// A load of what was dropped is refused for the whole window after the drop,
// also when it comes late, and only then.
TEST_P(DroppedAddressesTest, RefusesTheDropsLoadWithinItsWindow) {
  DroppedAddresses dropped;
  dropped.NewDrag();
  dropped.Add(kLink);
  dropped.Dropped(kDropAtUs);
  EXPECT_EQ(dropped.IsDropLoad(GetParam().uri, kDropAtUs + GetParam().afterDropUs), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Loads, DroppedAddressesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

TEST(DroppedAddresses, NothingIsRefusedBeforeADropNorAfterANewDrag) {
  DroppedAddresses dropped;
  dropped.Add(kLink);
  EXPECT_FALSE(dropped.IsDropLoad(kLink, 0));
  EXPECT_FALSE(dropped.IsDropLoad(kLink, kDropAtUs));
  dropped.Dropped(kDropAtUs);
  dropped.NewDrag();
  EXPECT_FALSE(dropped.IsDropLoad(kLink, kDropAtUs));
}

}  // namespace
}  // namespace tarnwick::gtk
