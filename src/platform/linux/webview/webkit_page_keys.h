// The page keys that the Windows control gives its host, on the game's
// WebKitWebView: F5 loads the page again; Ctrl with the mouse wheel, and
// Ctrl with + / - / 0 (main keyboard or keypad), zoom the whole page in
// steps and back to its own size. The zoom lasts as long as the view.
//
// Keys reach the page first: WebKit hands a key back to the widget when the
// page did not take it (no preventDefault, no editing), and only then does
// the view's key-press-event run its handlers connected after WebKit's own.
// The wheel with Ctrl is taken before the page scrolls by it.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

// Gives `view` the keys for as long as it lives.
void AddPageKeys(WebKitWebView* view);

}  // namespace tarnwick::gtk
