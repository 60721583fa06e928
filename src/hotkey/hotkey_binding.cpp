#include "hotkey/hotkey_binding.h"

#include "app/application.h"

namespace tarnwick {

unsigned ModifierFlags(int modifierCode) {
  switch (modifierCode) {
    case 1: return kModControl;
    case 2: return kModShift;
    case 3: return kModControl | kModShift;
    case 4: return kModAlt;
    case 5: return kModControl | kModAlt;
    case 6: return kModShift | kModAlt;
    default: return static_cast<unsigned>(modifierCode);
  }
}

std::uint32_t BindHotkey(Application& app, WindowHandle window, WindowHandle target,
                         int modifierCode, int keyCode) {
  HotkeyBindingState& state = app.hotkeyBinding();
  Platform& platform = app.platform();
  state.feedbackTarget = target;
  const unsigned flags = ModifierFlags(modifierCode);
  if (!state.savedProcedure) state.savedProcedure = platform.ReplaceWindowProcedure(window);
  ++state.bindingCounter;
  const std::uint32_t id = kFirstHotkeyId - 1 + state.bindingCounter;
  state.highestId = id;
  const bool registered =
      platform.RegisterHotkey(window, static_cast<int>(id), flags, static_cast<unsigned>(keyCode));
  return registered ? id : 0;
}

std::intptr_t ForwardingProcedure(Application& app, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam) {
  const HotkeyBindingState& state = app.hotkeyBinding();
  Platform& platform = app.platform();
  if (message == kHotkeyMessage && wParam >= kFirstHotkeyId && wParam <= state.highestId) {
    platform.SendWindowMessage(state.feedbackTarget, kFeedbackMessage, wParam, 0);
  }
  // The feedback may have run a whole prompt; the state is read afresh.
  return platform.CallWindowProcedure(app.hotkeyBinding().savedProcedure.value_or(0), window,
                                      message, wParam, lParam);
}

}  // namespace tarnwick
