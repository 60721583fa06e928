#include "geometry/placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace tarnwick {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

namespace {

Rect At(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return {left, top, static_cast<std::int32_t>(std::uint32_t(left) + std::uint32_t(width)),
          static_cast<std::int32_t>(std::uint32_t(top) + std::uint32_t(height))};
}

TEST(Placement, AWindowOnNoMonitorComesIntoTheNearestWorkArea) {
  const std::vector<Monitor> oneScreen = {{At(0, 0, 1280, 1024), At(0, 0, 1280, 1024)}};
  // A second screen to the left of the primary one.
  const std::vector<Monitor> twoScreens = {oneScreen[0], {At(-1920, 0, 1920, 1080), At(-1920, 0, 1920, 1080)}};
  // A panel along the top and one along the bottom.
  const std::vector<Monitor> panels = {{At(0, 0, 1280, 1024), At(0, 30, 1280, 964)}};
  struct Case {
    const char* name;
    std::vector<Monitor> monitors;
    Rect window;
    Rect placed;
  };
  const Case cases[] = {
      {"inside stays", oneScreen, At(120, 90, 700, 500), At(120, 90, 700, 500)},
      {"touching one pixel stays", oneScreen, At(1279, 1023, 700, 500), At(1279, 1023, 700, 500)},
      {"the title bar's end on the screen stays", oneScreen, At(-690, 1000, 700, 500), At(-690, 1000, 700, 500)},
      {"under a panel still stays", panels, At(100, 5, 700, 500), At(100, 5, 700, 500)},
      {"beyond the right edge", oneScreen, At(5000, 100, 700, 500), At(580, 100, 700, 500)},
      {"below and left", oneScreen, At(-3000, 4000, 700, 500), At(0, 524, 700, 500)},
      {"just past the corner", oneScreen, At(1280, 1024, 10, 10), At(1270, 1014, 10, 10)},
      {"at 100000, 100000", oneScreen, At(100000, 100000, 800, 600), At(480, 424, 800, 600)},
      {"the work area, not under the panels", panels, At(100000, 100000, 800, 600), At(480, 394, 800, 600)},
      {"above, into the work area", panels, At(100, -5000, 700, 500), At(100, 30, 700, 500)},
      {"the most a 32-bit position holds", oneScreen, At(INT32_MAX, INT32_MAX, 800, 600), At(480, 424, 800, 600)},
      {"the least a 32-bit position holds", oneScreen, At(INT32_MIN, INT32_MIN, 800, 600), At(0, 0, 800, 600)},
      {"larger than the screen goes to its corner", oneScreen, At(3000, 0, 2000, 500), At(0, 0, 2000, 500)},
      {"a zero size counts as one pixel", oneScreen, At(1280, 50, 0, 0), At(1279, 50, 0, 0)},
      {"a negative size keeps its size", oneScreen, At(2000, 50, -10, 300), At(1279, 50, -10, 300)},
      {"on the second screen stays", twoScreens, At(-1000, 100, 700, 500), At(-1000, 100, 700, 500)},
      {"nearest is the second screen", twoScreens, At(-5000, 100, 700, 500), At(-1920, 100, 700, 500)},
      {"nearest is the primary screen", twoScreens, At(1500, 1500, 700, 500), At(580, 524, 700, 500)},
      {"no monitors: as it is", {}, At(5000, 100, 700, 500), At(5000, 100, 700, 500)},
  };
  for (const Case& c : cases) EXPECT_EQ(OnSomeMonitor(c.window, c.monitors), c.placed) << c.name;
}

}  // namespace
}  // namespace tarnwick
