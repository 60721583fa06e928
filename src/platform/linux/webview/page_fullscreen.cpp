#include "platform/linux/webview/page_fullscreen.h"

#include <gdk/gdkkeysyms.h>

#include "platform/linux/webview/pointer_lock_end.h"

namespace tarnwick::gtk {

PageFullscreen::PageFullscreen(WebKitWebView* view, std::function<void()> onRequest)
    : view_(view), onRequest_(std::move(onRequest)) {
  g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(&PageFullscreen::OnEnterFullscreen), this);
  g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(&PageFullscreen::OnLeaveFullscreen), this);
  // Before WebKit's own handling of the key.
  g_signal_connect(view_, "key-press-event", G_CALLBACK(&PageFullscreen::OnKeyPress), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&PageFullscreen::OnWebProcessTerminated), this);
}

PageFullscreen::~PageFullscreen() { g_signal_handlers_disconnect_by_data(view_, this); }

void PageFullscreen::PrepareForViewEnd() {
  if (!hasBeenFullscreen_) return;
  const guint terminated = g_signal_lookup("web-process-terminated", WEBKIT_TYPE_WEB_VIEW);
  g_signal_handlers_block_matched(view_, G_SIGNAL_MATCH_ID, terminated, 0, nullptr, nullptr, nullptr);
  webkit_web_view_terminate_web_process(view_);
}

gboolean PageFullscreen::OnEnterFullscreen(WebKitWebView*, gpointer self) noexcept {
  auto* fullscreen = static_cast<PageFullscreen*>(self);
  fullscreen->hasBeenFullscreen_ = true;
  fullscreen->fullscreen_ = true;
  fullscreen->onRequest_();
  // WebKit goes on and fullscreens the window.
  return FALSE;
}

gboolean PageFullscreen::OnLeaveFullscreen(WebKitWebView* view, gpointer self) noexcept {
  static_cast<PageFullscreen*>(self)->fullscreen_ = false;
  // By Esc or by the page: mouse-look ends with fullscreen.
  EndPointerLock(view);
  return FALSE;
}

gboolean PageFullscreen::OnKeyPress(GtkWidget* view, GdkEventKey* event, gpointer self) noexcept {
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (!static_cast<PageFullscreen*>(self)->fullscreen_ || event->keyval != GDK_KEY_Escape || modifiers != 0) {
    return FALSE;
  }
  GtkWidget* toplevel = gtk_widget_get_toplevel(view);
  if (!GTK_IS_WINDOW(toplevel)) return FALSE;
  // The window leaves, and WebKit takes the page out with it; the pointer
  // is the player's again at once.
  EndPointerLock(WEBKIT_WEB_VIEW(view));
  gtk_window_unfullscreen(GTK_WINDOW(toplevel));
  return TRUE;
}

void PageFullscreen::OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason,
                                            gpointer self) noexcept {
  static_cast<PageFullscreen*>(self)->fullscreen_ = false;
  // The page that was fullscreen is gone, and WebKit would leave the window
  // fullscreen for good: it comes back as it was, as when a page leaves.
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(toplevel)) gtk_window_unfullscreen(GTK_WINDOW(toplevel));
}

}  // namespace tarnwick::gtk
