#include "platform/linux/webview/webkit_page_keys.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <iterator>

#include "platform/linux/webview/hung_page.h"

namespace tarnwick::gtk {
namespace {

// The page's zoom steps, smallest to largest; 1 is the page's own size.
constexpr double kZoomSteps[] = {0.3, 0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.2, 1.33, 1.5, 1.7, 2.0, 2.4, 3.0};
constexpr double kOwnSize = 1.0;
// Two zoom levels this close are the same step.
constexpr double kSameStep = 0.005;

// A wheel that scrolls smoothly (a touchpad) zooms one step per this much
// scrolling, as a mouse wheel does per notch.
constexpr double kScrollPerStep = 1.0;

// The wheel scrolled with Ctrl held and not yet zoomed by, per view.
constexpr char kPendingScrollKey[] = "tarnwick-pending-zoom-scroll";

enum class Zoom { kIn, kOut, kReset };

// The zoom level one step in or out from `current`, or the page's own size.
double ZoomLevelAfter(double current, Zoom zoom) {
  switch (zoom) {
    case Zoom::kIn:
      for (const double step : kZoomSteps) {
        if (step > current + kSameStep) return step;
      }
      return current;
    case Zoom::kOut:
      for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step) {
        if (*step < current - kSameStep) return *step;
      }
      return current;
    case Zoom::kReset: return kOwnSize;
  }
  return current;
}

void ApplyZoom(WebKitWebView* view, Zoom zoom) {
  // The whole page zooms, not only its text; the text size the view was
  // given at creation is medium, the page's own, so nothing of it is lost.
  webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(view), FALSE);
  webkit_web_view_set_zoom_level(view, ZoomLevelAfter(webkit_web_view_get_zoom_level(view), zoom));
}

// The modifiers that choose a key's meaning; Shift is not among them, so
// that Ctrl and the + above = work on keyboards where it needs Shift.
guint CommandModifiers(guint state) {
  return state & gtk_accelerator_get_default_mod_mask() & ~static_cast<guint>(GDK_SHIFT_MASK);
}

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer) noexcept {
  auto* view = WEBKIT_WEB_VIEW(widget);
  const guint modifiers = CommandModifiers(event->state);
  if (modifiers == 0 && event->keyval == GDK_KEY_F5) {
    webkit_web_view_reload(view);
    return TRUE;
  }
  if (modifiers != GDK_CONTROL_MASK) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add: ApplyZoom(view, Zoom::kIn); return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract: ApplyZoom(view, Zoom::kOut); return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0: ApplyZoom(view, Zoom::kReset); return TRUE;
    default: return FALSE;
  }
}

// Before the page has the key: F5 reloads a hung page too.
gboolean OnKeyPressFirst(GtkWidget* widget, GdkEventKey* event, gpointer) noexcept {
  if (CommandModifiers(event->state) == 0 && event->keyval == GDK_KEY_F5) ReloadIfHung(WEBKIT_WEB_VIEW(widget));
  return FALSE;
}

gboolean OnScroll(GtkWidget* widget, GdkEventScroll* event, gpointer) noexcept {
  if (CommandModifiers(event->state) != GDK_CONTROL_MASK) return FALSE;
  auto* view = WEBKIT_WEB_VIEW(widget);
  switch (event->direction) {
    case GDK_SCROLL_UP: ApplyZoom(view, Zoom::kIn); return TRUE;
    case GDK_SCROLL_DOWN: ApplyZoom(view, Zoom::kOut); return TRUE;
    case GDK_SCROLL_SMOOTH: {
      if (event->delta_y == 0) return FALSE;
      auto* pending = static_cast<double*>(g_object_get_data(G_OBJECT(view), kPendingScrollKey));
      *pending += event->delta_y;
      while (std::fabs(*pending) >= kScrollPerStep) {
        ApplyZoom(view, *pending < 0 ? Zoom::kIn : Zoom::kOut);
        *pending -= std::copysign(kScrollPerStep, *pending);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

void AddPageKeys(WebKitWebView* view) {
  g_object_set_data_full(G_OBJECT(view), kPendingScrollKey, g_new0(double, 1), g_free);
  g_signal_connect(view, "key-press-event", G_CALLBACK(&OnKeyPressFirst), nullptr);
  g_signal_connect_after(view, "key-press-event", G_CALLBACK(&OnKeyPress), nullptr);
  g_signal_connect(view, "scroll-event", G_CALLBACK(&OnScroll), nullptr);
}

}  // namespace tarnwick::gtk
