// System-wide hotkeys bound to a window, with the forwarding procedure that
// turns each press into a feedback message to a target window.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace tarnwick {

class Application;

inline constexpr std::uint32_t kHotkeyMessage = 0x0312;    // WM_HOTKEY
inline constexpr std::uint32_t kFeedbackMessage = 0x8075;
inline constexpr std::uint32_t kFirstHotkeyId = 33001;

// RegisterHotKey's modifier flags.
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;

// One set of values for the whole process, shared by all bindings.
struct HotkeyBindingState {
  std::uint32_t bindingCounter = 0;  // refused bindings included
  std::uint32_t highestId = 0;
  WindowHandle feedbackTarget = 0;   // the latest binding's target serves every id
  std::optional<SavedProcedure> savedProcedure;  // set by the first binding only
};

// The program's modifier code (Ctrl 1, Shift 2, Alt 4) as RegisterHotKey's
// flags; any other code is passed on unchanged.
unsigned ModifierFlags(int modifierCode);

// Registers the hotkey on `window` with feedback to `target`. The id, from
// 33001 up; 0 when the system refuses it, the id being used up all the same.
std::uint32_t BindHotkey(Application& app, WindowHandle window, WindowHandle target,
                         int modifierCode, int keyCode);

// The window procedure of a window from its first binding on: a hotkey press
// of one of our ids sends the feedback first, then every message goes on to
// the procedure that was replaced.
std::intptr_t ForwardingProcedure(Application& app, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace tarnwick
