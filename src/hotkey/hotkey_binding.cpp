#include "hotkey/hotkey_binding.h"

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

std::uint32_t BindHotkey(HotkeyRegistry& hotkeys, HotkeyBindingState& state, WindowHandle window, WindowHandle target,
                         int modifierCode, int keyCode) {
  state.feedbackTarget = target;
  const unsigned flags = ModifierFlags(modifierCode);
  ++state.bindingCounter;
  const std::uint32_t id = kFirstHotkeyId - 1 + state.bindingCounter;
  state.highestId = id;
  const bool registered = hotkeys.RegisterHotkey(window, id, flags, static_cast<unsigned>(keyCode));
  return registered ? id : 0;
}

void ForwardHotkeyPress(HotkeyRegistry& hotkeys, const HotkeyBindingState& state, std::uint32_t id) {
  if (id >= kFirstHotkeyId && id <= state.highestId) hotkeys.ForwardPress(state.feedbackTarget, id);
}

}  // namespace tarnwick
