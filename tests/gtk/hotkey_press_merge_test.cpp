/*
 * Feeds timed key reports from several roads to a HotkeyPressMerge and checks which of them count
 * as a new press. A report from another road soon after a press is taken for the same press, while
 * one from the same road counts again. Times are handed in, so nothing waits on a clock.
 */
#include "platform/linux/hotkey/hotkey_press_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::gtk {
namespace {

constexpr std::int64_t kWindow = HotkeyPressMerge::kSamePressWindowMicroseconds;

struct Report {
  HotkeyRoad road;
  std::int64_t time;
  bool isNewPress;
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the table.
struct MergeCase {
  const char* name;
  std::vector<Report> reports;
};

// The window excludes its end: another road at kWindow - 1 is merged, and at kWindow it is a new
// press.
const MergeCase kCases[] = {
    {"PortalJustAfterTheGrabIsTheSamePress", {{HotkeyRoad::kXGrab, 0, true}, {HotkeyRoad::kPortal, 40'000, false}}},
    {"GrabJustAfterThePortalIsTheSamePress", {{HotkeyRoad::kPortal, 0, true}, {HotkeyRoad::kXGrab, 40'000, false}}},
    {"CommandJustAfterThePortalIsTheSamePress",
     {{HotkeyRoad::kPortal, 0, true}, {HotkeyRoad::kCommand, kWindow - 1, false}}},
    {"AnotherRoadAfterTheWindowIsANewPress", {{HotkeyRoad::kXGrab, 0, true}, {HotkeyRoad::kPortal, kWindow, true}}},
    {"SameRoadQuicklyIsASecondPress", {{HotkeyRoad::kPortal, 0, true}, {HotkeyRoad::kPortal, 10'000, true}}},
    {"HeldKeyRepeatsThroughTheGrabAfterThePortalsPress",
     {{HotkeyRoad::kPortal, 0, true},
      {HotkeyRoad::kXGrab, 20'000, false},
      {HotkeyRoad::kXGrab, kWindow, true},
      {HotkeyRoad::kXGrab, kWindow + 30'000, true}}},
    // A dropped report is not a press: the window runs from the press it
    // merged into, not from the report.
    {"WindowRunsFromThePressNotFromTheDroppedReport",
     {{HotkeyRoad::kXGrab, 0, true}, {HotkeyRoad::kPortal, kWindow / 2, false}, {HotkeyRoad::kCommand, kWindow, true}}},
};

class HotkeyPressMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(HotkeyPressMergeTest, CountsEachPressOnce) {
  // One object serves the whole case, because each answer depends on the reports before it.
  HotkeyPressMerge merge;
  for (const Report& report : GetParam().reports) {
    EXPECT_EQ(merge.IsNewPress(report.road, report.time), report.isNewPress) << "at " << report.time;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Roads, HotkeyPressMergeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });
// clang-format on

}  // namespace
}  // namespace tarnwick::gtk
