// Ends a page's pointer lock from the program's side.
//
// WebKit keeps a page's pointer lock when the page leaves fullscreen (by
// Esc or the page's own exitFullscreen()): its X11 lock keeps warping the
// pointer back to where the fullscreen view's middle was, outside the
// window that fullscreen gives back, and every warp reaches the page as
// movement, so a game's view spins with the mouse still. A browser ends
// the lock together with fullscreen, and so does the program.
//
// WebKit has no call for it; the page's document is asked to leave the
// lock, in a script world of the program's own, so that nothing the page
// did to its own objects changes the request. A lock that a frame holds is
// left to WebKit (the frame's document alone may end it).
//
// When the window stops being the active one (minimised, another window
// takes the focus), WebKit ends the lock itself.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

void EndPointerLock(WebKitWebView* view);

}  // namespace tarnwick::gtk
