// Flash content in the game's pages plays through the program's own copy of
// Ruffle, the Flash Player emulator in WebAssembly.
//
// Ruffle's files are installed with the program (the folder `ruffle` beside
// the program in a build tree, share/tarnwick/ruffle beside its bin folder
// once installed). The web context serves them, and nothing else, read-only
// from a URI scheme of its own (ruffle_files.h says which paths name a
// file); the scheme is secure and CORS-enabled, so a page on http or https
// may load the script and fetch the WebAssembly. The view's user content
// manager gets a small user script at the start of every document in every
// frame (flash_detector.js) that presents a Flash plugin to the page's
// detection scripts and loads Ruffle only where Flash content appears.
// Without an installed Ruffle nothing is registered: no plugin either.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

// Serves the program's Ruffle from `context` and has `view` present Flash to
// its pages and load Ruffle where Flash content appears; does nothing when
// Ruffle is not installed.
void PlayFlashWithRuffle(WebKitWebContext* context, WebKitWebView* view);

}  // namespace tarnwick::gtk
