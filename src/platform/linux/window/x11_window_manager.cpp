#include "platform/linux/window/x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <memory>

#include "platform/linux/glib/glib_source.h"

namespace tarnwick::gtk {
namespace {

constexpr guint kRequestWaitMilliseconds = 500;
constexpr char kFrameExtents[] = "_NET_FRAME_EXTENTS";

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

// Waits in a main loop of its own until the window manager changes the frame
// extents of one window, or the time is up.
class FrameExtentsChange {
 public:
  explicit FrameExtentsChange(GdkWindow* window)
      : window_(window),
        atom_(XInternAtom(GDK_WINDOW_XDISPLAY(window), kFrameExtents, False)),
        loop_(g_main_loop_new(nullptr, FALSE)) {
    // GDK asks the X server for the property changes of every top-level
    // window; the filter sees them before GDK does.
    gdk_window_add_filter(window_, &FrameExtentsChange::OnEvent, this);
  }
  ~FrameExtentsChange() { gdk_window_remove_filter(window_, &FrameExtentsChange::OnEvent, this); }
  FrameExtentsChange(const FrameExtentsChange&) = delete;
  FrameExtentsChange& operator=(const FrameExtentsChange&) = delete;

  void Wait(guint milliseconds) {
    if (changed_) return;
    timeout_.reset(g_timeout_add(milliseconds, &FrameExtentsChange::OnTimeout, this));
    g_main_loop_run(loop_.get());
  }

 private:
  static GdkFilterReturn OnEvent(GdkXEvent* native, GdkEvent*, gpointer self) noexcept {
    auto* change = static_cast<FrameExtentsChange*>(self);
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type == PropertyNotify && event->xproperty.atom == change->atom_ && !change->changed_) {
      change->changed_ = true;
      g_main_loop_quit(change->loop_.get());
    }
    return GDK_FILTER_CONTINUE;
  }
  static gboolean OnTimeout(gpointer self) noexcept {
    auto* change = static_cast<FrameExtentsChange*>(self);
    change->timeout_.Finished();
    g_main_loop_quit(change->loop_.get());
    return G_SOURCE_REMOVE;
  }

  struct MainLoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
  };
  GdkWindow* window_;
  Atom atom_;
  std::unique_ptr<GMainLoop, MainLoopUnref> loop_;
  GlibSource timeout_;
  bool changed_ = false;
};

}  // namespace

bool ReadFrameExtents(GdkWindow* window, FrameExtents& extents) {
  long values[4] = {};
  if (ReadProperty(gdk_window_get_display(window), GDK_WINDOW_XID(window), kFrameExtents, XA_CARDINAL, values, 4) !=
      4) {
    return false;
  }
  const FrameExtents screenPixels{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                                  static_cast<int>(values[3])};
  extents = InApplicationPixels(screenPixels, gdk_window_get_scale_factor(window));
  return true;
}

FrameExtents RequestFrameExtents(GdkWindow* window) {
  FrameExtents extents;
  if (!Supports(window, "_NET_REQUEST_FRAME_EXTENTS")) return extents;
  Display* xdisplay = GDK_WINDOW_XDISPLAY(window);
  // Watched before it is asked for, so that no answer comes unseen.
  FrameExtentsChange change(window);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = GDK_WINDOW_XID(window);
  request.xclient.message_type = XInternAtom(xdisplay, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(xdisplay, GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(xdisplay);
  if (ReadFrameExtents(window, extents)) return extents;
  change.Wait(kRequestWaitMilliseconds);
  ReadFrameExtents(window, extents);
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
