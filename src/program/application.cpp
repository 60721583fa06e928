#include "program/application.h"

#include "app/design.h"

namespace tarnwick {

Application::Application(PlatformNeeds platform, std::span<const Wiring> wiring)
    : platform_(platform),
      wiring_(wiring),
      mainWindow_(platform.windows),
      hotkeyLabel_(platform.windows),
      gameView_(platform.windows, platform.browser, *this) {
  platform_.windows.SetEventSink(this);
  platform_.browser.SetEventSink(this);
  platform_.hotkeys.SetEventSink(this);
  SetFatalErrorReporter(this);
}

Application::~Application() {
  SetFatalErrorReporter(nullptr);
  platform_.hotkeys.SetEventSink(nullptr);
  platform_.browser.SetEventSink(nullptr);
  platform_.windows.SetEventSink(nullptr);
}

void Application::ReportFatalError(const Text& text) {
  eventsHeld_ = true;
  platform_.process.ShowFatalError(kFatalErrorTitle, text);
}

int Application::Run() {
  platform_.process.SetUpProcess();
  if (!CreateMainWindow()) {
    ReportFatalError(FatalErrorText(kWindowCreationFailure));
    platform_.process.TearDownProcess();
    return kExitFailure;
  }
  const int exitCode = mainWindow_.Exists() ? platform_.process.RunMessageLoop() : kExitSuccess;
  platform_.process.TearDownProcess();
  return exitCode;
}

bool Application::CreateMainWindow() {
  eventsHeld_ = true;
  if (!mainWindow_.Create()) return false;
  const WindowHandle parent = mainWindow_.NativeHandle();
  if (!hotkeyLabel_.Create(parent) || !gameView_.Create(parent)) {
    // Still held back: the destruction raises nothing and saves nothing.
    mainWindow_.Destroy();
    mainWindow_.Forget();
    hotkeyLabel_.Forget();
    gameView_.Forget();
    return false;
  }
  platform_.windows.ShowUnit(gameView_.NativeHandle(), kGameViewDesignVisible);
  platform_.windows.ShowUnit(hotkeyLabel_.NativeHandle(), kHotkeyLabelDesignVisible);
  eventsHeld_ = false;

  Raise(UnitId::kMainWindow, kEventCreated);
  // A window destroyed by a handler holds events back from then on, so
  // these two raise nothing after it; only the showing needs the window.
  Raise(UnitId::kMainWindow, kEventMoved);
  Raise(UnitId::kMainWindow, kEventSizeChanged);
  if (mainWindow_.Exists()) mainWindow_.ShowFirstTime();
  return true;
}

WindowRestore Application::windowRestore() {
  return {platform_.settings, mainWindow_, hotkeyLabel_, gameView_,
          [this](WindowHandle window, WindowHandle target, int modifierCode, int keyCode) {
            return BindHotkey(platform_.hotkeys, hotkeyBinding_, window, target, modifierCode, keyCode);
          }};
}

void Application::Raise(UnitId unit, int event) {
  if (eventsHeld_) return;
  for (const Wiring& row : wiring_) {
    if (row.unit == unit && row.event == event) {
      row.handler(*this);
      return;
    }
  }
}

void Application::OnMainWindowMoved() { Raise(UnitId::kMainWindow, kEventMoved); }

void Application::OnMainWindowSizeChanged() { Raise(UnitId::kMainWindow, kEventSizeChanged); }

void Application::OnMainWindowActivated(bool active) {
  if (active && !firstActivationRaised_) {
    firstActivationRaised_ = true;
    platform_.windows.PaintNow(mainWindow_.NativeHandle());
    Raise(UnitId::kMainWindow, kEventFirstActivated);
  }
  Raise(UnitId::kMainWindow, active ? kEventActivated : kEventDeactivated);
}

bool Application::OnMainWindowCloseQuery() {
  Raise(UnitId::kMainWindow, kEventCloseQuery);
  return true;
}

void Application::OnMainWindowBeingDestroyed() { Raise(UnitId::kMainWindow, kEventDestroying); }

void Application::OnMainWindowDestroyed() {
  const bool wasCreated = !eventsHeld_;
  eventsHeld_ = true;
  mainWindow_.Forget();
  hotkeyLabel_.Forget();
  gameView_.Forget();
  if (wasCreated) platform_.process.PostQuit(kExitSuccess);
}

void Application::OnHotkeyPressed(std::uint32_t id) { ForwardHotkeyPress(platform_.hotkeys, hotkeyBinding_, id); }

void Application::OnHotkeyLabelFeedback() { Raise(UnitId::kHotkeyLabel, kEventFeedback); }

bool Application::OnGameViewBeforeNavigate(const Text& address) { return gameView_.OnBeforeNavigate(address); }

void Application::OnGameViewNavigateComplete(const Text& address) { gameView_.OnNavigateComplete(address); }

void Application::OnGameViewDocumentComplete(const Text& address) { gameView_.OnDocumentComplete(address); }

void Application::OnGameViewStatusTextChanged(const Text&) { gameView_.OnStatusTextChanged(); }

void Application::OnGameViewTitleChanged(const Text& title) { gameView_.OnTitleChanged(title); }

bool Application::OnGameViewNewWindow() { return gameView_.OnNewWindow(); }

}  // namespace tarnwick
