#include "platform/linux/window/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tarnwick {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const Size& size) { return out << size.width << " x " << size.height; }

namespace gtk {
namespace {

Rect At(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return {left, top, left + width, top + height};
}

TEST(WindowPlacement, NoWindowIsSmallerThanTheMinimumTrackingSize) {
  struct Case {
    const char* name;
    Size frame;
    Rect outer;
    Rect real;
  };
  const Case cases[] = {
      {"default size stays", {2, 25}, At(50, 50, 800, 600), At(50, 50, 800, 600)},
      {"exactly the floor stays", {2, 25}, At(50, 50, 136, 49), At(50, 50, 136, 49)},
      {"zero by zero", {2, 25}, At(50, 50, 0, 0), At(50, 50, 136, 49)},
      {"one by one", {2, 25}, At(50, 50, 1, 1), At(50, 50, 136, 49)},
      {"negative", {2, 25}, At(-20, 7, -5, -300), At(-20, 7, 136, 49)},
      {"only the height too small", {2, 25}, At(50, 50, 640, 30), At(50, 50, 640, 49)},
      {"only the width too small", {2, 25}, At(50, 50, 100, 480), At(50, 50, 136, 480)},
      {"no frame: Windows' own floor", {0, 0}, At(50, 50, 0, 0), At(50, 50, 136, 39)},
      {"a tall frame keeps a line of client area", {8, 60}, At(50, 50, 0, 0), At(50, 50, 136, 84)},
      {"a wide frame keeps a pixel of client area", {300, 25}, At(50, 50, 0, 0), At(50, 50, 301, 49)},
  };
  for (const Case& c : cases) EXPECT_EQ(WithMinimumSize(c.outer, c.frame), c.real) << c.name;
}

TEST(WindowPlacement, TheClientAreaIsWhatTheFrameLeaves) {
  const Size frame = {2, 25};  // openbox: 1 + 1 across, 20 + 5 down
  struct Case {
    const char* name;
    Rect outer;
    Size client;
  };
  const Case cases[] = {
      {"default size", At(50, 50, 800, 600), {798, 575}},
      {"design size", At(50, 50, 380, 250), {378, 225}},
      {"smaller than the frame", At(50, 50, 1, 10), {1, 1}},
      {"zero", At(50, 50, 0, 0), {1, 1}},
      {"negative", At(50, 50, -2, -100), {1, 1}},
      {"the most a 32-bit width holds", {0, 0, INT32_MAX, INT32_MAX}, {INT32_MAX - 2, INT32_MAX - 25}},
      {"the least a 32-bit width holds", {0, 0, INT32_MIN, INT32_MIN}, {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClientSizeOf(c.outer, frame), c.client) << c.name;
}

}  // namespace
}  // namespace gtk
}  // namespace tarnwick
