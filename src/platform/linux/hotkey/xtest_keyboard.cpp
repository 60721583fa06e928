#include "platform/linux/hotkey/xtest_keyboard.h"

#include <X11/extensions/XTest.h>

#include "platform/linux/hotkey/virtual_keys.h"

namespace tarnwick::gtk {

void SendXTestKeyEvent(Display* display, std::uint8_t virtualKey, bool release) {
  const unsigned long keysym = KeysymOfVirtualKey(virtualKey);
  if (keysym == NoSymbol) return;
  const KeyCode keycode = XKeysymToKeycode(display, keysym);
  if (keycode == 0) return;
  XTestFakeKeyEvent(display, keycode, release ? False : True, CurrentTime);
  XFlush(display);
}

}  // namespace tarnwick::gtk
