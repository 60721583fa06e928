// The arithmetic of the Linux window layer: how small the main window may
// get, and what client size an outer rectangle gives. (Where it goes on the
// monitors is the core's rule, app/placement.h.) It is kept free of GTK, so
// that its cases can be read, and tested, as tables.
#pragma once

#include "platform/platform.h"

namespace tarnwick::gtk {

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
