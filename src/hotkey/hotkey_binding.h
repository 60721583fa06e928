// System-wide hotkeys bound to a window, each press of which is handed to a
// feedback target.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr std::uint32_t kFirstHotkeyId = 33001;

// One set of values for the whole process, shared by all bindings.
struct HotkeyBindingState {
  std::uint32_t bindingCounter = 0;  // refused bindings included
  std::uint32_t highestId = 0;
  WindowHandle feedbackTarget = 0;  // the latest binding's target serves every id
};

// The program's modifier code (Ctrl 1, Shift 2, Alt 4) as RegisterHotKey's
// flags; any other code is passed on unchanged.
unsigned ModifierFlags(int modifierCode);

// Registers the hotkey on `window` with feedback to `target`. The id, from
// 33001 up; 0 when the system refuses it, the id being used up all the same.
std::uint32_t BindHotkey(HotkeyRegistry& hotkeys, HotkeyBindingState& state, WindowHandle window, WindowHandle target,
                         int modifierCode, int keyCode);

// A press of one of the bound ids goes to the feedback target, and returns
// once the target has handled it; any other id is no press of ours.
void ForwardHotkeyPress(HotkeyRegistry& hotkeys, const HotkeyBindingState& state, std::uint32_t id);

}  // namespace tarnwick
