#include "platform/linux/hotkey/x11_hotkey.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/hotkey/virtual_keys.h"
#include "platform/platform.h"

namespace tarnwick::gtk {
namespace {

// The modifiers a hotkey is made of; every other modifier is a lock or
// nothing the hotkey cares about.
constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
// Room for Xlib's words for an X error.
constexpr int kXErrorTextSize = 256;

unsigned XModifiersOf(unsigned flags) {
  unsigned modifiers = 0;
  if (flags & kModAlt) modifiers |= Mod1Mask;
  if (flags & kModControl) modifiers |= ControlMask;
  if (flags & kModShift) modifiers |= ShiftMask;
  if (flags & kModWin) modifiers |= Mod4Mask;
  return modifiers;
}

// The lock modifiers of the keymap: Lock (Caps Lock) and whichever of Mod1
// to Mod5 holds Num Lock or Scroll Lock in the modifier map. A lock that
// shares its modifier with one the hotkey is made of is left out.
unsigned LockModifiers(Display* display) {
  unsigned locks = LockMask;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return locks;
  for (int index = Mod1MapIndex; index <= Mod5MapIndex; ++index) {
    for (int slot = 0; slot < map->max_keypermod; ++slot) {
      const KeyCode keycode = map->modifiermap[index * map->max_keypermod + slot];
      if (keycode == 0) continue;
      const KeySym keysym = XkbKeycodeToKeysym(display, keycode, 0, 0);
      if (keysym == XK_Num_Lock || keysym == XK_Scroll_Lock) locks |= 1u << index;
    }
  }
  XFreeModifiermap(map);
  return locks & ~kRelevantModifiers;
}

// Every combination of the lock modifiers in `locks`, none among them.
std::vector<unsigned> CombinationsOf(unsigned locks) {
  std::vector<unsigned> combinations{0};
  for (unsigned bit = 1; bit != 0 && bit <= locks; bit <<= 1) {
    if ((locks & bit) == 0) continue;
    const std::size_t count = combinations.size();
    for (std::size_t i = 0; i < count; ++i) combinations.push_back(combinations[i] | bit);
  }
  return combinations;
}

// Every keycode that gives `keysym` without a shift level, in any group.
std::vector<unsigned> KeycodesOf(GdkKeymap* keymap, unsigned long keysym) {
  std::vector<unsigned> keycodes;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(keymap, static_cast<guint>(keysym), &keys, &count)) {
    for (gint i = 0; i < count; ++i) {
      if (keys[i].level == 0 && std::find(keycodes.begin(), keycodes.end(), keys[i].keycode) == keycodes.end()) {
        keycodes.push_back(keys[i].keycode);
      }
    }
    g_free(keys);
  }
  return keycodes;
}

}  // namespace

std::unique_ptr<X11Hotkey> X11Hotkey::Grab(GdkDisplay* display, unsigned flags, unsigned virtualKey,
                                           PressHandler onPress) {
  if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
  const unsigned long keysym = KeysymOfVirtualKey(virtualKey);
  if (keysym == NoSymbol) return nullptr;
  std::unique_ptr<X11Hotkey> hotkey(new X11Hotkey(display, keysym, XModifiersOf(flags), std::move(onPress)));
  if (!hotkey->GrabAll()) return nullptr;  // what was grabbed goes with the object
  gdk_window_add_filter(hotkey->root_, &X11Hotkey::Filter, hotkey.get());
  hotkey->filtering_ = true;
  g_signal_connect(hotkey->keymap_, "keys-changed", G_CALLBACK(&X11Hotkey::OnKeysChanged), hotkey.get());
  return hotkey;
}

X11Hotkey::X11Hotkey(GdkDisplay* display, unsigned long keysym, unsigned modifiers, PressHandler onPress)
    : display_(display),
      root_(gdk_screen_get_root_window(gdk_display_get_default_screen(display))),
      keymap_(gdk_keymap_get_for_display(display)),
      keysym_(keysym),
      modifiers_(modifiers),
      onPress_(std::move(onPress)) {}

X11Hotkey::~X11Hotkey() {
  g_signal_handlers_disconnect_by_data(keymap_, this);
  if (filtering_) gdk_window_remove_filter(root_, &X11Hotkey::Filter, this);
  UngrabAll();
}

bool X11Hotkey::GrabAll() {
  Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
  const Window root = GDK_WINDOW_XID(root_);
  keycodes_ = KeycodesOf(keymap_, keysym_);
  lockCombinations_ = CombinationsOf(LockModifiers(xdisplay));
  gdk_x11_display_error_trap_push(display_);
  for (unsigned keycode : keycodes_) {
    for (unsigned locks : lockCombinations_) {
      XGrabKey(xdisplay, static_cast<int>(keycode), modifiers_ | locks, root, False, GrabModeAsync, GrabModeAsync);
    }
  }
  const gint error = gdk_x11_display_error_trap_pop(display_);
  if (error != 0) {
    char words[kXErrorTextSize] = {};
    XGetErrorText(xdisplay, error, words, sizeof words);
    g_debug("XGrabKey %s with modifiers 0x%x: %s", XKeysymToString(keysym_), modifiers_, words);
  }
  if (keycodes_.empty()) g_debug("XGrabKey %s: no key of the keymap gives it", XKeysymToString(keysym_));
  return error == 0 && !keycodes_.empty();
}

void X11Hotkey::UngrabAll() {
  Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
  gdk_x11_display_error_trap_push(display_);
  for (unsigned keycode : keycodes_) {
    for (unsigned locks : lockCombinations_) {
      XUngrabKey(xdisplay, static_cast<int>(keycode), modifiers_ | locks, GDK_WINDOW_XID(root_));
    }
  }
  gdk_x11_display_error_trap_pop_ignored(display_);
  keycodes_.clear();
  lockCombinations_.clear();
}

// Lets go of the grabs of `keycodes` with `lockCombinations` that are not
// grabbed now.
void X11Hotkey::UngrabStale(const std::vector<unsigned>& keycodes, const std::vector<unsigned>& lockCombinations) {
  const auto held = [](const std::vector<unsigned>& values, unsigned value) {
    return std::find(values.begin(), values.end(), value) != values.end();
  };
  Display* xdisplay = gdk_x11_display_get_xdisplay(display_);
  gdk_x11_display_error_trap_push(display_);
  for (unsigned keycode : keycodes) {
    for (unsigned locks : lockCombinations) {
      if (held(keycodes_, keycode) && held(lockCombinations_, locks)) continue;
      XUngrabKey(xdisplay, static_cast<int>(keycode), modifiers_ | locks, GDK_WINDOW_XID(root_));
    }
  }
  gdk_x11_display_error_trap_pop_ignored(display_);
}

// The keys or the modifier map changed: the grabs follow the new mapping.
// The new grabs come first, and only those the new mapping lacks are let
// go, so that a press while the mapping changes (xdotool changes it for
// every character it types that the keymap lacks) is never missed. A
// combination that another client took meanwhile stays theirs; the hotkey
// keeps the others.
void X11Hotkey::OnKeysChanged(GdkKeymap*, gpointer self) noexcept {
  auto* hotkey = static_cast<X11Hotkey*>(self);
  const std::vector<unsigned> keycodes = hotkey->keycodes_;
  const std::vector<unsigned> lockCombinations = hotkey->lockCombinations_;
  hotkey->GrabAll();
  hotkey->UngrabStale(keycodes, lockCombinations);
}

GdkFilterReturn X11Hotkey::Filter(GdkXEvent* xevent, GdkEvent*, gpointer self) noexcept {
  auto* hotkey = static_cast<X11Hotkey*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
  const XKeyEvent& key = event->xkey;
  const auto& keycodes = hotkey->keycodes_;
  if (std::find(keycodes.begin(), keycodes.end(), key.keycode) == keycodes.end() ||
      (key.state & kRelevantModifiers) != hotkey->modifiers_) {
    return GDK_FILTER_CONTINUE;
  }
  if (event->type == KeyPress) hotkey->onPress_(static_cast<std::uint32_t>(key.time));
  return GDK_FILTER_REMOVE;
}

}  // namespace tarnwick::gtk
