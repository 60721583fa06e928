// The restore of the window and the game address at creation, and the save
// of the window at destruction.
#pragma once

namespace tarnwick {

class Application;

// Binds Ctrl+F1, then restores the window's rectangle, the game address and
// the window state from the settings file, while the window is still hidden.
void OnMainWindowCreated(Application& app);
// Saves the window state, and the rectangle when the window is normal.
void OnMainWindowDestroying(Application& app);

}  // namespace tarnwick
