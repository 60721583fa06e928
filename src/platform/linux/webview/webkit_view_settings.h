// How the game's WebKitWebView differs from a browser's tab, for a player who
// started this program to play one game:
// - media may start without a click, sound and all, as it does in the
//   Windows control (the website policies allow autoplay);
// - a page keeps the pace of its timers while the window is minimised,
//   covered or on another workspace, so a game that plays itself goes on
//   while the player is away. WebKit would slow a hidden page's timers to
//   about one a second; its network and audio go on hidden or not. Drawing
//   (requestAnimationFrame, CSS animations) still pauses while nothing is
//   on the screen, as in every browser, so a hidden game costs little more
//   than its own logic.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

// A new view in `context` with the game's website policies and settings.
WebKitWebView* NewGameWebView(WebKitWebContext* context);

}  // namespace tarnwick::gtk
