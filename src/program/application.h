// The program from start to exit, put together from the rooms: MainWindow
// and its units, the hotkey bindings, the raising of their events through the
// wiring, and the native notifications that raise them.
#pragma once

#include <span>

#include "app/events.h"
#include "app/fatal_error.h"
#include "app/hotkey_label.h"
#include "app/main_window.h"
#include "hotkey/hotkey_binding.h"
#include "platform/platform.h"
#include "program/platform_needs.h"
#include "program/wiring.h"
#include "settings/window_settings.h"
#include "view/game_view.h"

namespace tarnwick {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = -1;

class Application final : public EventRaiser,
                          private WindowEvents,
                          private BrowserViewEvents,
                          private HotkeyEvents,
                          private FatalErrorReporter {
 public:
  // The wiring is the program's own unless a test gives another.
  explicit Application(PlatformNeeds platform, std::span<const Wiring> wiring = EventWiring());
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up, the message loop and exit: the process's exit code.
  int Run();

  // Creates MainWindow from its design and brings it up: the created event,
  // the first layout and the first showing. False when a window cannot be
  // created; nothing has been raised then.
  bool CreateMainWindow();

  void Raise(UnitId unit, int event) override;

  // What the wiring hands the handlers: the needs of the platform that
  // handlers use and the program's own parts.
  HotkeyRegistry& hotkeys() { return platform_.hotkeys; }
  ModalPrompt& prompt() { return platform_.prompt; }
  Keyboard& keyboard() { return platform_.keyboard; }
  SettingsStore& settings() { return platform_.settings; }
  MainWindow& mainWindow() { return mainWindow_; }
  GameView& gameView() { return gameView_; }
  HotkeyLabel& hotkeyLabel() { return hotkeyLabel_; }
  HotkeyBindingState& hotkeyBinding() { return hotkeyBinding_; }
  WindowRestore windowRestore();

 private:
  // A fatal error raises no further event.
  void ReportFatalError(const Text& text) override;

  void OnMainWindowMoved() override;
  void OnMainWindowSizeChanged() override;
  void OnMainWindowActivated(bool active) override;
  bool OnMainWindowCloseQuery() override;
  void OnMainWindowBeingDestroyed() override;
  void OnMainWindowDestroyed() override;
  void OnHotkeyPressed(std::uint32_t id) override;
  void OnHotkeyLabelFeedback() override;
  bool OnGameViewBeforeNavigate(const Text& address) override;
  void OnGameViewNavigateComplete(const Text& address) override;
  void OnGameViewDocumentComplete(const Text& address) override;
  void OnGameViewStatusTextChanged(const Text& text) override;
  void OnGameViewTitleChanged(const Text& title) override;
  bool OnGameViewNewWindow() override;

  PlatformNeeds platform_;
  std::span<const Wiring> wiring_;
  MainWindow mainWindow_;
  HotkeyLabel hotkeyLabel_;
  GameView gameView_;
  HotkeyBindingState hotkeyBinding_;
  bool eventsHeld_ = true;
  bool firstActivationRaised_ = false;
};

}  // namespace tarnwick
