#include "program/wiring.h"

#include "app/main_window.h"
#include "hotkey/address_prompt.h"
#include "program/application.h"
#include "settings/window_settings.h"
#include "view/game_view.h"

namespace tarnwick {

std::span<const Wiring> EventWiring() {
  static constexpr Wiring kWiring[] = {
      {UnitId::kMainWindow, kEventCreated, [](Application& app) { OnMainWindowCreated(app.windowRestore()); }},
      {UnitId::kMainWindow, kEventDestroying,
       [](Application& app) { OnMainWindowDestroying(app.settings(), app.mainWindow()); }},
      {UnitId::kMainWindow, kEventSizeChanged,
       [](Application& app) { OnMainWindowResized(app.mainWindow(), app.gameView()); }},
      {UnitId::kMainWindow, kEventFirstActivated, [](Application& app) { OnMainWindowFirstActivated(app.keyboard()); }},
      {UnitId::kGameView, kEventTitleChanged,
       [](Application& app) { OnGameTitleChanged(app.gameView(), app.mainWindow()); }},
      {UnitId::kHotkeyLabel, kEventFeedback,
       [](Application& app) { OnHotkeyFeedback(app.prompt(), app.settings(), app.gameView()); }},
  };
  return kWiring;
}

}  // namespace tarnwick
