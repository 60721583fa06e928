// A window that a page opened (window.open, a link with a target): a plain
// GTK window of its own around a WebKitWebView related to the page's view,
// so that it shares the page's web process and session (cookies, storage).
// It never takes the game view's place and never touches the main window's
// caption. The window shows itself when WebKit says the page is ready to
// show, takes its caption from its page, and closes when the page calls
// window.close() or the user closes it; then it asks its owner to let it go.
//
// A page in it may go fullscreen as in the game view (page_fullscreen.h).
// The view of such a page must not go while its web process runs, and that
// process is the game's: so a popup whose page has been fullscreen closes
// by hiding, with a blank page, and asks to go only once its web process
// has ended.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>

#include "platform/linux/glib/glib_source.h"
#include "platform/linux/webview/page_fullscreen.h"

namespace tarnwick::gtk {

class WebKitPopup {
 public:
  // `related` is the view that asked; `onClosed` is called once the window
  // is to go, and the owner then destroys this object.
  WebKitPopup(WebKitWebView* related, std::function<void(WebKitPopup*)> onClosed);
  ~WebKitPopup();
  WebKitPopup(const WebKitPopup&) = delete;
  WebKitPopup& operator=(const WebKitPopup&) = delete;

  // The new view, for the `create` signal to hand back to WebKit.
  GtkWidget* view() const { return view_; }

 private:
  static void OnReadyToShow(WebKitWebView* view, gpointer self) noexcept;
  static void OnTitleChanged(GObject* view, GParamSpec*, gpointer self) noexcept;
  static void OnClose(WebKitWebView*, gpointer self) noexcept;
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept;
  static gboolean OnReleaseDue(gpointer self) noexcept;
  static void Close(WebKitPopup* popup);
  static void Release(WebKitPopup* popup);

  GtkWidget* window_;  // a toplevel: GTK holds it until this object destroys it
  GtkWidget* view_;    // held by the window
  std::function<void(WebKitPopup*)> onClosed_;
  std::optional<PageFullscreen> fullscreen_;  // goes before the view
  bool closed_ = false;                       // hidden, waiting for its web process to end
  GlibSource pendingRelease_;
};

}  // namespace tarnwick::gtk
