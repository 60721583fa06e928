// The arithmetic of the Linux window layer: where the main window goes on the
// monitors, how small it may get, and what client size an outer rectangle
// gives. It is kept free of
// GTK, so that its cases can be read, and tested, as tables.
#pragma once

#include <span>

#include "platform/platform.h"

namespace tarnwick::gtk {

// Where a window that is about to be shown goes. A rectangle that touches
// any monitor stays as it is, so that the stored geometry reaches the window
// unchanged; one that lies on no monitor at all is brought onto the nearest,
// just far enough to lie inside it, so that the player can reach it. The
// size never changes.
Rect OnSomeMonitor(const Rect& window, std::span<const Rect> monitors);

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
