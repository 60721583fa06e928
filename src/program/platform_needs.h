// The needs of the core that a backend meets, handed to the program as one
// set at start-up (platform/platform.h says what each need is). The program
// passes each handler only the needs it uses.
#pragma once

#include "platform/platform.h"

namespace tarnwick {

struct PlatformNeeds {
  Process& process;
  WindowSystem& windows;
  BrowserView& browser;
  HotkeyRegistry& hotkeys;
  ModalPrompt& prompt;
  Keyboard& keyboard;
  SettingsStore& settings;
};

// The needs of a backend that meets every one in a single object, with its
// settings store beside it.
template <typename Backend>
PlatformNeeds NeedsOf(Backend& backend) {
  return {backend, backend, backend, backend, backend, backend, backend.Settings()};
}

}  // namespace tarnwick
