// Windows virtual-key codes on X11.
//
// The program names keys as Windows does: the hotkey is registered with a
// virtual-key code and MOD_* flags, the Shift tap is a virtual-key code, and
// a character's key comes from a VkKeyScanA-like lookup. This table turns
// those codes into X keysyms (the keyboard mapping of the X server then
// gives the keycode) and answers VkKeyScanA for a US keyboard layout.
#pragma once

#include <cstdint>

namespace tarnwick::gtk {

// The X keysym of a virtual-key code; 0 (NoSymbol) for a code without one.
unsigned long KeysymOfVirtualKey(unsigned virtualKey);

// VkKeyScanA on a US layout: the virtual-key code in the low byte, the
// shift state in the high byte (1 Shift, 2 Ctrl); -1 when no key types it.
std::int16_t VirtualKeyOfCharacterUs(char character);

}  // namespace tarnwick::gtk
