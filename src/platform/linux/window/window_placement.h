// The arithmetic of the Linux window layer: how small the main window may
// get, what client size an outer rectangle gives, and the window manager's
// frame in GTK's units. (Where it goes on the monitors is the rule of
// geometry/placement.h.) It is kept free of GTK, so that its cases can be
// read, and tested, as tables.
#pragma once

#include "platform/platform.h"

namespace tarnwick::gtk {

// What the window manager's frame adds at each side of a window's client
// area.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The frame of `screenPixels` (as the window manager sets it, in the X
// server's pixels) in GTK's application pixels at the window's `scale`
// (GDK_SCALE), as GTK reads a frame back (gdk_window_get_frame_extents): the
// frame's corner at the application pixel that holds it, its size rounded up.
// So the frame's width and height are what it adds to a client size,
// rounded up, and its left and top what lies between the frame's corner and
// the client area's, rounded down: an outer rectangle less the frame is the
// client area exactly, in every unit.
FrameExtents InApplicationPixels(const FrameExtents& screenPixels, int scale);

// The smallest outer size of the main window when the frame adds `frame` to
// its client area. Windows never makes a top-level window smaller than its
// minimum tracking size, so that its caption and buttons stay usable; the
// Linux window has the same floor, and below the caption a client area that
// still shows a line of the page.
Size MinimumOuterSize(const Size& frame);

// The outer rectangle the window really gets when it is moved to `outer`:
// the top-left corner stays, a width or height below the floor (zero and
// negative ones included) becomes the floor's.
Rect WithMinimumSize(const Rect& outer, const Size& frame);

// The client size GTK is given for an outer rectangle, when the frame adds
// `frame` to the client area. GTK cannot size a window below one pixel.
Size ClientSizeOf(const Rect& outer, const Size& frame);

}  // namespace tarnwick::gtk
