#include "platform/linux/webview/crash_backoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick::gtk {
namespace {

struct Crash {
  std::int64_t atMs;
  CrashResponse response;
};

constexpr CrashResponse kStop{false, 0};

TEST(CrashBackoff, ReloadsLaterEachTimeAndStopsAfterAFewCrashesInARow) {
  const std::vector<std::vector<Crash>> histories = {
      // A single crash reloads at once.
      {{5'000, {true, 0}}},
      // A page that dies at every load: later each time, then stopped, and
      // a load the player asks for that dies again stays stopped.
      {{1'000, {true, 0}}, {2'000, {true, 1'000}}, {4'000, {true, 3'000}}, {8'000, kStop}, {30'000, kStop}},
      // A crash a good run after the last one is reloaded at once again,
      // whether the game was running or stopped.
      {{0, {true, 0}}, {60'000, {true, 0}}, {120'000, {true, 0}}},
      {{0, {true, 0}}, {1'000, {true, 1'000}}, {2'000, {true, 3'000}}, {3'000, kStop}, {63'000, {true, 0}}},
      // Just short of a good run still counts as in a row.
      {{0, {true, 0}}, {59'999, {true, 1'000}}, {119'998, {true, 3'000}}, {179'997, kStop}},
  };
  for (const auto& history : histories) {
    CrashBackoff backoff;
    for (const Crash& crash : history) {
      const CrashResponse response = backoff.OnCrash(crash.atMs);
      EXPECT_EQ(response.reload, crash.response.reload) << "crash at " << crash.atMs;
      EXPECT_EQ(response.delayMs, crash.response.delayMs) << "crash at " << crash.atMs;
    }
  }
}

}  // namespace
}  // namespace tarnwick::gtk
