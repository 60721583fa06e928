#include "platform/linux/window/x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace tarnwick::gtk {
namespace {

constexpr gint64 kRequestWaitMicroseconds = gint64{500} * 1000;
constexpr gulong kRequestPollMicroseconds = gulong{2} * 1000;

// Reads up to `count` 32-bit items of a property; their number, 0 when the
// property is missing or of another type.
unsigned long ReadProperty(GdkDisplay* display, Window window, const char* name, Atom type, long* items,
                           unsigned long count) {
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Atom actualType = None;
  int format = 0;
  unsigned long got = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  gdk_x11_display_error_trap_push(display);
  const int status =
      XGetWindowProperty(xdisplay, window, XInternAtom(xdisplay, name, False), 0, static_cast<long>(count), False, type,
                         &actualType, &format, &got, &remaining, &data);
  gdk_x11_display_error_trap_pop_ignored(display);
  unsigned long result = 0;
  if (status == Success && actualType == type && format == 32 && data != nullptr) {
    // Format-32 items come as longs, whatever their width on the wire.
    const auto* values = reinterpret_cast<const long*>(data);
    for (result = 0; result < got && result < count; ++result) items[result] = values[result];
  }
  if (data != nullptr) XFree(data);
  return result;
}

bool Supports(GdkWindow* window, const char* hint) {
  return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window), gdk_atom_intern_static_string(hint));
}

}  // namespace

bool ReadFrameExtents(GdkWindow* window, FrameExtents& extents) {
  long values[4] = {};
  if (ReadProperty(gdk_window_get_display(window), GDK_WINDOW_XID(window), "_NET_FRAME_EXTENTS", XA_CARDINAL, values,
                   4) != 4) {
    return false;
  }
  extents = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
             static_cast<int>(values[3])};
  return true;
}

FrameExtents RequestFrameExtents(GdkWindow* window) {
  FrameExtents extents;
  if (!Supports(window, "_NET_REQUEST_FRAME_EXTENTS")) return extents;
  Display* xdisplay = GDK_WINDOW_XDISPLAY(window);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = GDK_WINDOW_XID(window);
  request.xclient.message_type = XInternAtom(xdisplay, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(xdisplay, GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(xdisplay);
  const gint64 deadline = g_get_monotonic_time() + kRequestWaitMicroseconds;
  while (!ReadFrameExtents(window, extents) && g_get_monotonic_time() < deadline) {
    g_usleep(kRequestPollMicroseconds);
  }
  return extents;
}

bool IsActiveWindow(GdkWindow* window, bool gtkThinksActive) {
  if (window == nullptr) return false;
  if (!Supports(window, "_NET_ACTIVE_WINDOW")) return gtkThinksActive;
  long active = 0;
  const Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(window)));
  if (ReadProperty(gdk_window_get_display(window), root, "_NET_ACTIVE_WINDOW", XA_WINDOW, &active, 1) != 1) {
    return false;
  }
  return static_cast<Window>(active) == GDK_WINDOW_XID(window);
}

}  // namespace tarnwick::gtk
