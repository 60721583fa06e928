// A page's fullscreen (the Fullscreen API) in GameView's browser.
//
// WebKit announces a page's request with enter-fullscreen and then
// fullscreens the toplevel window itself; the request is handed on at once,
// before the window manager has done anything, so that the main window can
// keep what it was (fullscreen_state.h). When the page's web process dies
// while it is fullscreen, WebKit never leaves: the window is then asked to
// leave fullscreen here, so that it comes back as it was.
//
// Esc leaves a page's fullscreen by taking the window out of it: WebKit
// follows the window there every time. WebKit's own Esc handling eats the
// key and asks the page's web process to leave, and that request is dropped
// now and then (on the first Esc after a page loaded from the prompt, in
// about half the tries), leaving the player stuck until a second Esc.
//
// A pointer lock ends with the page's fullscreen (pointer_lock_end.h).
//
// WebKitGTK (2.50, GTK 3) crashes in the main loop soon after the view of a
// page that has ever been fullscreen is destroyed while the page's web
// process still runs, also when that process ends much later. So before
// such a view goes its web process is ended, and the reload that follows an
// ended web process is held back: the view is going.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace tarnwick::gtk {

class PageFullscreen {
 public:
  // Listens to `view` until destroyed; the view must outlive it.
  PageFullscreen(WebKitWebView* view, std::function<void()> onRequest);
  ~PageFullscreen();
  PageFullscreen(const PageFullscreen&) = delete;
  PageFullscreen& operator=(const PageFullscreen&) = delete;

  // Whether the page has ever asked for fullscreen.
  bool hasBeenFullscreen() const { return hasBeenFullscreen_; }

  // Right before the view is destroyed.
  void PrepareForViewEnd();

 private:
  static gboolean OnEnterFullscreen(WebKitWebView*, gpointer self) noexcept;
  static gboolean OnLeaveFullscreen(WebKitWebView*, gpointer self) noexcept;
  static gboolean OnKeyPress(GtkWidget* view, GdkEventKey* event, gpointer self) noexcept;
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) noexcept;

  WebKitWebView* view_;
  std::function<void()> onRequest_;
  bool hasBeenFullscreen_ = false;
  bool fullscreen_ = false;  // between the page's enter and leave
};

}  // namespace tarnwick::gtk
