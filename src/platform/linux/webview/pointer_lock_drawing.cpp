#include "platform/linux/webview/pointer_lock_drawing.h"

namespace tarnwick::gtk {
namespace {

bool PaintsWithoutCompositing(WebKitWebView* view) {
  return webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(view)) ==
         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

// Runs before the view's own draw: draws it into a group and paints the
// group, in place of the view's paint straight into the native X window.
gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer) noexcept {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr || !gdk_window_has_native(window) || !PaintsWithoutCompositing(WEBKIT_WEB_VIEW(widget))) {
    return FALSE;
  }
  cairo_push_group(cr);
  GTK_WIDGET_GET_CLASS(widget)->draw(widget, cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  return TRUE;
}

}  // namespace

void KeepDrawingAfterPointerLock(WebKitWebView* view) { g_signal_connect(view, "draw", G_CALLBACK(&OnDraw), nullptr); }

}  // namespace tarnwick::gtk
