// Synthesized keyboard input on X11: keybd_event's counterpart, a key press
// or release through the XTest extension, queued in the X server as if the
// player had typed it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace tarnwick::gtk {

// Presses or releases the key of a Windows virtual-key code; a code without
// a key on this keyboard sends nothing.
void SendXTestKeyEvent(Display* display, std::uint8_t virtualKey, bool release);

}  // namespace tarnwick::gtk
