/*
 * Replays short histories of window events into a FullscreenState and checks which window it then
 * stands for. A request from the page or a report from the window manager can come first, and
 * whichever does fixes the remembered window until fullscreen ends. While active() is true,
 * before() gives that remembered window; otherwise the window's own values count.
 */
#include "platform/linux/window/fullscreen_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarnwick::gtk {
namespace {

using Window = FullscreenState::Window;

// The maximised and the screen-sized window share one frame and differ only in the flag, so a
// state that kept the frame but lost the flag would fail. The normal window differs in its frame,
// which shows when a later report has wrongly replaced the first.
const Window kNormal = {{120, 90, 820, 590}, false};
const Window kMaximised = {{0, 0, 1280, 1024}, true};
const Window kScreen = {{0, 0, 1280, 1024}, false};

// One thing that happens to the window, in the order it comes.
struct Step {
  enum Kind { kPageAsks, kReportedFullscreen, kReportedNotFullscreen } kind;
  Window now;
};

TEST(FullscreenState, TheWindowReportsWhatItWasBeforeFullscreen) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::optional<Window> reported;  // what the window reports afterwards; nothing: its own
  };
  // A report of "not fullscreen" ends the state only after a report of "fullscreen". Straight
  // after a request it merely means that the window manager has not acted yet, so the remembered
  // window has to stay.
  const Case cases[] = {
      {"nothing happened", {}, std::nullopt},
      {"the page asks: before the window manager acts", {{Step::kPageAsks, kNormal}}, kNormal},
      {"the window manager moved the frame before it reported the state",
       {{Step::kPageAsks, kNormal}, {Step::kReportedFullscreen, kScreen}},
       kNormal},
      {"from maximised", {{Step::kPageAsks, kMaximised}, {Step::kReportedFullscreen, kScreen}}, kMaximised},
      {"from a screen-sized window", {{Step::kPageAsks, kScreen}, {Step::kReportedFullscreen, kScreen}}, kScreen},
      {"a second request keeps the first",
       {{Step::kPageAsks, kNormal}, {Step::kPageAsks, kScreen}, {Step::kReportedFullscreen, kScreen}},
       kNormal},
      {"not fullscreen before the window manager said it is: still on its way",
       {{Step::kPageAsks, kNormal}, {Step::kReportedNotFullscreen, kNormal}},
       kNormal},
      {"fullscreen ends",
       {{Step::kPageAsks, kNormal}, {Step::kReportedFullscreen, kScreen}, {Step::kReportedNotFullscreen, kNormal}},
       std::nullopt},
      {"fullscreen again after it ended",
       {{Step::kPageAsks, kNormal},
        {Step::kReportedFullscreen, kScreen},
        {Step::kReportedNotFullscreen, kNormal},
        {Step::kPageAsks, kMaximised},
        {Step::kReportedFullscreen, kScreen}},
       kMaximised},
      {"the window manager alone: what the window reported last", {{Step::kReportedFullscreen, kNormal}}, kNormal},
      {"reported fullscreen twice",
       {{Step::kReportedFullscreen, kNormal}, {Step::kReportedFullscreen, kScreen}},
       kNormal},
  };
  for (const Case& c : cases) {
    FullscreenState state;
    for (const Step& step : c.steps) {
      if (step.kind == Step::kPageAsks) state.Requested(step.now);
      if (step.kind == Step::kReportedFullscreen) state.Reported(true, step.now);
      if (step.kind == Step::kReportedNotFullscreen) state.Reported(false, step.now);
    }
    EXPECT_EQ(state.active(), c.reported.has_value()) << c.name;
    // An expected window exists only in some cases, and reading an empty optional is undefined. A
    // mismatch is already reported by the line above.
    if (state.active() && c.reported) {
      EXPECT_EQ(state.before(), *c.reported) << c.name;
    }
  }
}

}  // namespace
}  // namespace tarnwick::gtk
