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

// What the frame adds at scale `scale` is what GTK reads back of a frame
// around a client area of any size: the outer size less the client size.
TEST(WindowPlacement, TheFrameInApplicationPixelsIsWhatGtkReadsBack) {
  struct Case {
    const char* name;
    FrameExtents screen;
    int scale;
    FrameExtents application;
  };
  // clang-format off
  const Case cases[] = {
      {"scale 1: as set",                    {1, 1, 20, 5},  1, {1, 1, 20, 5}},
      {"openbox at scale 2",                 {1, 1, 20, 5},  2, {0, 1, 10, 3}},
      {"even extents at scale 2",            {4, 4, 30, 6},  2, {2, 2, 15, 3}},
      {"scale 3",                            {1, 1, 20, 5},  3, {0, 1, 6, 3}},
      {"no frame",                           {0, 0, 0, 0},   2, {0, 0, 0, 0}},
      {"no scale known",                     {1, 1, 20, 5},  0, {1, 1, 20, 5}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const FrameExtents got = InApplicationPixels(c.screen, c.scale);
    EXPECT_EQ(got, c.application) << c.name;
    if (c.scale < 1) continue;
    // GTK's read-back of a frame at (left, top) around a client area of
    // `client` application pixels: the corner rounded down, the size up.
    for (const int client : {1, 2, 3, 587, 798}) {
      const int outer = (client * c.scale + c.screen.left + c.screen.right + c.scale - 1) / c.scale;
      EXPECT_EQ(outer - client, got.left + got.right) << c.name << " width " << client;
      const int outerHeight = (client * c.scale + c.screen.top + c.screen.bottom + c.scale - 1) / c.scale;
      EXPECT_EQ(outerHeight - client, got.top + got.bottom) << c.name << " height " << client;
    }
    // A client area at an application pixel (x, y) has its frame's corner
    // `left`, `top` application pixels before it.
    for (const int corner : {0, 1, 7, 120}) {
      EXPECT_EQ(corner - (corner * c.scale + c.screen.left) / c.scale, -got.left) << c.name;
      EXPECT_EQ(corner - (corner * c.scale + c.screen.top) / c.scale, -got.top) << c.name;
    }
  }
}

}  // namespace
}  // namespace gtk
}  // namespace tarnwick
