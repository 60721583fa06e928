// What the program asks the X window manager (EWMH): the frame it puts
// around a window and which window is active.
//
// The frame extents (_NET_FRAME_EXTENTS: left, right, top, bottom) turn an
// outer rectangle into the client area GTK sizes. A window manager sets them
// when it frames a window; before a window is mapped it sets them on request
// (_NET_REQUEST_FRAME_EXTENTS), which comes back in some tens of
// milliseconds. Without a window manager there is no frame.
//
// The active window is the window manager's _NET_ACTIVE_WINDOW, not GTK's
// focus state: a key grab, such as the hotkey's, takes the keyboard focus
// away from the focused window for as long as the key is down, while the
// window stays the active one.
#pragma once

#include <gdk/gdk.h>

namespace tarnwick::gtk {

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The extents the window manager has set on a realized window; false when
// it has set none.
bool ReadFrameExtents(GdkWindow* window, FrameExtents& extents);

// Asks for the extents of a realized window that is not mapped yet and waits
// a moment for the answer; no frame when there is no answer.
FrameExtents RequestFrameExtents(GdkWindow* window);

// Whether the window manager names `window` its active window. Without a
// window manager that says, GTK's own focus state stands.
bool IsActiveWindow(GdkWindow* window, bool gtkThinksActive);

}  // namespace tarnwick::gtk
