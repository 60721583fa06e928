#include "platform/linux/webview/webkit_popup.h"

#include "platform/linux/webview/pointer_lock_drawing.h"

namespace tarnwick::gtk {
namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

}  // namespace

WebKitPopup::WebKitPopup(WebKitWebView* related, std::function<void(WebKitPopup*)> onClosed)
    : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      view_(webkit_web_view_new_with_related_view(related)),
      onClosed_(std::move(onClosed)) {
  fullscreen_.emplace(WEBKIT_WEB_VIEW(view_), [] {});
  KeepDrawingAfterPointerLock(WEBKIT_WEB_VIEW(view_));
  gtk_window_set_default_size(GTK_WINDOW(window_), kDefaultWidth, kDefaultHeight);
  gtk_container_add(GTK_CONTAINER(window_), view_);
  g_signal_connect(view_, "ready-to-show", G_CALLBACK(&WebKitPopup::OnReadyToShow), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(&WebKitPopup::OnTitleChanged), this);
  g_signal_connect(view_, "close", G_CALLBACK(&WebKitPopup::OnClose), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&WebKitPopup::OnDeleteEvent), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&WebKitPopup::OnWebProcessTerminated), this);
}

WebKitPopup::~WebKitPopup() {
  pendingRelease_.reset();
  g_signal_handlers_disconnect_by_data(view_, this);
  fullscreen_->PrepareForViewEnd();
  fullscreen_.reset();
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
}

void WebKitPopup::OnReadyToShow(WebKitWebView* view, gpointer self) noexcept {
  auto* popup = static_cast<WebKitPopup*>(self);
  GdkRectangle geometry{};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  if (geometry.width > 0 && geometry.height > 0) {
    gtk_window_resize(GTK_WINDOW(popup->window_), geometry.width, geometry.height);
  }
  gtk_widget_show_all(popup->window_);
}

void WebKitPopup::OnTitleChanged(GObject* view, GParamSpec*, gpointer self) noexcept {
  const gchar* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  gtk_window_set_title(GTK_WINDOW(static_cast<WebKitPopup*>(self)->window_), title != nullptr ? title : "");
}

void WebKitPopup::OnClose(WebKitWebView*, gpointer self) noexcept { Close(static_cast<WebKitPopup*>(self)); }

gboolean WebKitPopup::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  Close(static_cast<WebKitPopup*>(self));
  return TRUE;
}

void WebKitPopup::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept {
  auto* popup = static_cast<WebKitPopup*>(self);
  // Not inside the view's own signal.
  if (popup->closed_ && !popup->pendingRelease_) {
    popup->pendingRelease_.reset(g_idle_add(&WebKitPopup::OnReleaseDue, popup));
  }
}

gboolean WebKitPopup::OnReleaseDue(gpointer self) noexcept {
  auto* popup = static_cast<WebKitPopup*>(self);
  popup->pendingRelease_.Finished();
  Release(popup);
  return G_SOURCE_REMOVE;
}

void WebKitPopup::Close(WebKitPopup* popup) {
  if (popup->closed_) return;
  if (!popup->fullscreen_->hasBeenFullscreen()) {
    Release(popup);
    return;
  }
  popup->closed_ = true;
  gtk_widget_hide(popup->window_);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(popup->view_), "about:blank");
}

void WebKitPopup::Release(WebKitPopup* popup) {
  // The owner destroys the popup, and with it `onClosed_`: call a copy.
  const std::function<void(WebKitPopup*)> onClosed = popup->onClosed_;
  onClosed(popup);
}

}  // namespace tarnwick::gtk
