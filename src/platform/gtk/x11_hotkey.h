// A system-wide hotkey on X11: a passive key grab on the root window.
//
// The key is grabbed with its modifiers once for each combination of the
// Num Lock and Caps Lock modifiers, so that the hotkey works whatever those
// locks are, with owner_events False and both pointer and keyboard
// asynchronous: the press goes to us alone and the focused client never sees
// the key. A filter on the root window's GDK events picks up the presses;
// GDK turns on detectable autorepeat, so a held key gives one KeyPress for
// the press and one for every repeat, each of which calls `onPress`.
//
// When another client holds the grab the X server refuses ours (BadAccess);
// the hotkey is then not registered and nothing of it stays behind. The
// grabs and the filter are released with the object.
#pragma once

#include <gdk/gdk.h>

#include <functional>
#include <memory>

namespace tarnwick::gtk {

class X11Hotkey {
 public:
  // Grabs the key with the kMod* flags of platform.h and a virtual-key code;
  // nothing when the key has no keycode or the grab is refused.
  static std::unique_ptr<X11Hotkey> Grab(GdkDisplay* display, unsigned flags, unsigned virtualKey,
                                         std::function<void()> onPress);
  ~X11Hotkey();
  X11Hotkey(const X11Hotkey&) = delete;
  X11Hotkey& operator=(const X11Hotkey&) = delete;

 private:
  X11Hotkey(GdkDisplay* display, unsigned keycode, unsigned modifiers, std::function<void()> onPress);
  bool GrabAll();
  void UngrabAll();
  static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent* event, gpointer self) noexcept;

  GdkDisplay* display_;
  GdkWindow* root_;
  unsigned keycode_;
  unsigned modifiers_;
  std::function<void()> onPress_;
  bool filtering_ = false;
};

}  // namespace tarnwick::gtk
