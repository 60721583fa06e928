#include "platform/gtk/x11_hotkey.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/gtk/virtual_keys.h"
#include "platform/platform.h"

namespace tarnwick::gtk {
namespace {

// Num Lock is Mod2 and Caps Lock is Lock on the X servers we run on; the
// grab is made for each combination of the two.
constexpr unsigned kNumLock = Mod2Mask;
constexpr unsigned kLockVariants[] = {0, LockMask, kNumLock, LockMask | kNumLock};
constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

unsigned XModifiersOf(unsigned flags) {
  unsigned modifiers = 0;
  if (flags & kModAlt) modifiers |= Mod1Mask;
  if (flags & kModControl) modifiers |= ControlMask;
  if (flags & kModShift) modifiers |= ShiftMask;
  if (flags & kModWin) modifiers |= Mod4Mask;
  return modifiers;
}

}  // namespace

std::unique_ptr<X11Hotkey> X11Hotkey::Grab(GdkDisplay* display, unsigned flags, unsigned virtualKey,
                                           std::function<void()> onPress) {
  if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
  const unsigned long keysym = KeysymOfVirtualKey(virtualKey);
  if (keysym == NoSymbol) return nullptr;
  const unsigned keycode = XKeysymToKeycode(gdk_x11_display_get_xdisplay(display), keysym);
  if (keycode == 0) return nullptr;
  std::unique_ptr<X11Hotkey> hotkey(new X11Hotkey(display, keycode, XModifiersOf(flags), std::move(onPress)));
  if (!hotkey->GrabAll()) return nullptr;
  return hotkey;
}

X11Hotkey::X11Hotkey(GdkDisplay* display, unsigned keycode, unsigned modifiers, std::function<void()> onPress)
    : display_(display),
      root_(gdk_screen_get_root_window(gdk_display_get_default_screen(display))),
      keycode_(keycode),
      modifiers_(modifiers),
      onPress_(std::move(onPress)) {}

X11Hotkey::~X11Hotkey() { UngrabAll(); }

bool X11Hotkey::GrabAll() {
  Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
  const Window root = GDK_WINDOW_XID(root_);
  gdk_x11_display_error_trap_push(display_);
  for (unsigned locks : kLockVariants) {
    XGrabKey(xdisplay, static_cast<int>(keycode_), modifiers_ | locks, root, False, GrabModeAsync, GrabModeAsync);
  }
  if (gdk_x11_display_error_trap_pop(display_) != 0) {
    // Another client holds one of the combinations: give back the others.
    UngrabAll();
    return false;
  }
  gdk_window_add_filter(root_, &X11Hotkey::Filter, this);
  filtering_ = true;
  return true;
}

void X11Hotkey::UngrabAll() {
  if (filtering_) gdk_window_remove_filter(root_, &X11Hotkey::Filter, this);
  filtering_ = false;
  Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
  gdk_x11_display_error_trap_push(display_);
  for (unsigned locks : kLockVariants) {
    XUngrabKey(xdisplay, static_cast<int>(keycode_), modifiers_ | locks, GDK_WINDOW_XID(root_));
  }
  gdk_x11_display_error_trap_pop_ignored(display_);
}

GdkFilterReturn X11Hotkey::Filter(GdkXEvent* xevent, GdkEvent*, gpointer self) noexcept {
  auto* hotkey = static_cast<X11Hotkey*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
  const XKeyEvent& key = event->xkey;
  if (key.keycode != hotkey->keycode_ || (key.state & kRelevantModifiers) != hotkey->modifiers_) {
    return GDK_FILTER_CONTINUE;
  }
  if (event->type == KeyPress) hotkey->onPress_();
  return GDK_FILTER_REMOVE;
}

}  // namespace tarnwick::gtk
