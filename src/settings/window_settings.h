// The restore of the window and the game address at creation, and the save
// of the window at destruction.
#pragma once

#include <cstdint>
#include <functional>

#include "app/main_window.h"
#include "app/unit.h"
#include "view/game_view.h"

namespace tarnwick {

// What the restore reaches: the settings file, the window and its units, and
// BindHotkey, for Ctrl+F1 on MainWindow with feedback to HotkeyLabel.
struct WindowRestore {
  using BindHotkey =
      std::function<std::uint32_t(WindowHandle window, WindowHandle target, int modifierCode, int keyCode)>;
  SettingsStore& settings;
  MainWindow& mainWindow;
  const Unit& hotkeyLabel;
  GameView& gameView;
  BindHotkey bindHotkey;
};

// Binds Ctrl+F1, then restores the window's rectangle, the game address and
// the window state from the settings file, while the window is still hidden.
void OnMainWindowCreated(const WindowRestore& restore);
// Saves the window state, and the rectangle when the window is normal.
void OnMainWindowDestroying(SettingsStore& settings, const MainWindow& mainWindow);

}  // namespace tarnwick
