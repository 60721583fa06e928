// A system-wide hotkey on X11: a passive key grab on the root window.
//
// The key is grabbed on every keycode that gives its keysym, with its
// modifiers and each combination of the lock modifiers that the keymap has:
// Caps Lock's Lock, and the modifiers that Num Lock and Scroll Lock are
// mapped to, read from the modifier map. So the hotkey works whatever locks
// are on. When the keyboard mapping changes (GdkKeymap::keys-changed), the
// grabs are made again for the new mapping. Each grab has owner_events False
// and both pointer and keyboard asynchronous: the press goes to us alone and
// the focused client never sees the key. A filter on the root window's GDK
// events picks up the presses; GDK turns on detectable autorepeat, so a held
// key gives one KeyPress for the press and one for every repeat, each of
// which calls `onPress` with the press's server time.
//
// When another client holds a grab the X server refuses ours (BadAccess);
// the hotkey is then not registered and nothing of it stays behind. The
// grabs, the filter and the keymap handler are released with the object.
#pragma once

#include <gdk/gdk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarnwick::gtk {

class X11Hotkey {
 public:
  using PressHandler = std::function<void(std::uint32_t time)>;

  // Grabs the key with the kMod* flags of platform.h and a virtual-key code;
  // nothing when the key has no keycode or the grab is refused.
  static std::unique_ptr<X11Hotkey> Grab(GdkDisplay* display, unsigned flags, unsigned virtualKey,
                                         PressHandler onPress);
  ~X11Hotkey();
  X11Hotkey(const X11Hotkey&) = delete;
  X11Hotkey& operator=(const X11Hotkey&) = delete;

 private:
  X11Hotkey(GdkDisplay* display, unsigned long keysym, unsigned modifiers, PressHandler onPress);
  // Grabs every keycode of the keysym with every lock combination of the
  // keymap as it is now; false when there is no keycode or a grab is refused.
  bool GrabAll();
  void UngrabAll();
  void UngrabStale(const std::vector<unsigned>& keycodes, const std::vector<unsigned>& lockCombinations);
  static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent* event, gpointer self) noexcept;
  static void OnKeysChanged(GdkKeymap* keymap, gpointer self) noexcept;

  GdkDisplay* display_;
  GdkWindow* root_;
  GdkKeymap* keymap_;
  unsigned long keysym_;
  unsigned modifiers_;
  PressHandler onPress_;
  // What is grabbed now: each keycode with modifiers_ | each lock combination.
  std::vector<unsigned> keycodes_;
  std::vector<unsigned> lockCombinations_;
  bool filtering_ = false;
};

}  // namespace tarnwick::gtk
