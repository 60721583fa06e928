#include "app/events.h"

#include "app/main_window.h"
#include "hotkey/address_prompt.h"
#include "settings/window_settings.h"
#include "view/game_view.h"

namespace tarnwick {

std::span<const Wiring> EventWiring() {
  static constexpr Wiring kWiring[] = {
      {UnitId::kMainWindow, kEventCreated, OnMainWindowCreated},
      {UnitId::kMainWindow, kEventDestroying, OnMainWindowDestroying},
      {UnitId::kMainWindow, kEventSizeChanged, OnMainWindowResized},
      {UnitId::kMainWindow, kEventFirstActivated, OnMainWindowFirstActivated},
      {UnitId::kGameView, kEventTitleChanged, OnGameTitleChanged},
      {UnitId::kHotkeyLabel, kEventFeedback, OnHotkeyFeedback},
  };
  return kWiring;
}

}  // namespace tarnwick
