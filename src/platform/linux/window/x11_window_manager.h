// What the program asks the X window manager (EWMH): the frame it puts
// around a window and which window is active.
//
// The frame extents (_NET_FRAME_EXTENTS: left, right, top, bottom) turn an
// outer rectangle into the client area GTK sizes. A window manager sets them
// when it frames a window; before a window is mapped it sets them on request
// (_NET_REQUEST_FRAME_EXTENTS), which comes back in some tens of
// milliseconds. Without a window manager there is no frame. The window
// manager gives them in the X server's pixels; they are read here in GTK's
// application pixels, the unit of every other size the program has
// (window_placement.h), whatever the window's scale (GDK_SCALE).
//
// The active window is the window manager's _NET_ACTIVE_WINDOW, not GTK's
// focus state: a key grab, such as the hotkey's, takes the keyboard focus
// away from the focused window for as long as the key is down, while the
// window stays the active one.
#pragma once

#include <gdk/gdk.h>

#include "platform/linux/window/window_placement.h"

namespace tarnwick::gtk {

// The extents the window manager has set on a realized window, in
// application pixels; false when it has set none.
bool ReadFrameExtents(GdkWindow* window, FrameExtents& extents);

// Asks for the extents of a realized window that is not mapped yet and waits
// for the answer: the window manager's change of the property, seen by an
// event filter, or half a second, kept by a timeout, in a main loop of its
// own (other sources and events of the main context are served meanwhile,
// as in the prompt's loop). No frame when there is no answer.
FrameExtents RequestFrameExtents(GdkWindow* window);

// Whether the window manager names `window` its active window. Without a
// window manager that says, GTK's own focus state stands.
bool IsActiveWindow(GdkWindow* window, bool gtkThinksActive);

}  // namespace tarnwick::gtk
