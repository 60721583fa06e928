// Win32Platform: every need of the core (platform/platform.h) on Win32 and
// COM, met in one object that holds the native side.
//
// Owns the native side of the program: the main window (Win32Window), the
// hidden label (HotkeyLabelWindow) and GameView's window with the embedded
// WebBrowser control (GameViewWindow, WebBrowserHost), and the settings file
// through the profile functions (ProfileSettings). The services map to the
// Win32 calls of the same or the nearest names (IsIconic, IsZoomed,
// UpdateWindow, LocationURL): ANSI ("A") functions throughout, since every
// text the core passes is bytes in the ANSI code page. Notifications go
// to the event sinks set with SetEventSink, synchronously, from the window
// procedures and the browser's event sink.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "platform/win32/browser/game_view_window.h"
#include "platform/win32/hotkey/hotkey_forwarding.h"
#include "platform/win32/hotkey/hotkey_label_window.h"
#include "platform/win32/settings/profile_settings.h"
#include "platform/win32/window/win32_window.h"

namespace tarnwick::win32 {

class Win32Platform final : public Process,
                            public WindowSystem,
                            public BrowserView,
                            public HotkeyRegistry,
                            public ModalPrompt,
                            public Keyboard {
 public:
  Win32Platform();
  ~Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Where the native notifications go; null before SetEventSink.
  WindowEvents* windowEvents() const { return windowEvents_; }
  BrowserViewEvents* viewEvents() const { return viewEvents_; }
  HotkeyEvents* hotkeyEvents() const { return hotkeyEvents_; }
  // GameView's browser, for the window handle the core knows it by; null
  // for any other handle or once the view's window is being destroyed.
  WebBrowserHost* BrowserOf(WindowHandle view) const;

  void SetEventSink(WindowEvents* events) override { windowEvents_ = events; }
  void SetEventSink(BrowserViewEvents* events) override { viewEvents_ = events; }
  void SetEventSink(HotkeyEvents* events) override { hotkeyEvents_ = events; }

  void SetUpProcess() override;
  void TearDownProcess() override;
  int RunMessageLoop() override;
  void PostQuit(int exitCode) override;
  void ShowFatalError(const Text& title, const Text& text) override;

  WindowHandle CreateMainWindow(const Rect& outer, const Text& caption) override;
  WindowHandle CreateHotkeyLabel(WindowHandle parent, const Rect& rect) override;
  WindowHandle CreateWebView(WindowHandle parent, const Rect& rect) override;
  void DestroyWindow(WindowHandle window) override;

  Rect WindowRect(WindowHandle window) override;
  void MoveWindow(WindowHandle window, const Rect& outer) override;
  void SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) override;
  Size FrameAllowance(WindowHandle window) override;
  void SetCaption(WindowHandle window, const Text& caption) override;
  void ShowUnit(WindowHandle window, bool visible) override;
  void ShowWindow(WindowHandle window, WindowShowing showing) override;
  bool IsVisible(WindowHandle window) override;
  bool IsMinimised(WindowHandle window) override;
  bool IsMaximised(WindowHandle window) override;
  void PaintNow(WindowHandle window) override;
  Size PrimaryScreenSize() override;

  void SetWebViewOffline(WindowHandle view, bool offline) override;
  void SetWebViewSilent(WindowHandle view, bool silent) override;
  void SetWebViewTextSize(WindowHandle view, int size) override;
  void Navigate(WindowHandle view, const Text& address) override;
  Text PageAddress(WindowHandle view) override;
  Text PageTitle(WindowHandle view) override;

  bool RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) override;
  void ForwardPress(WindowHandle target, std::uint32_t id) override;

  std::optional<Text> RunPrompt(const PromptRequest& request) override;

  void SendKeyEvent(std::uint8_t keyCode, bool release) override;
  std::int16_t KeyCodeOfCharacter(char character) override;

  SettingsStore& Settings() { return settings_; }

 private:
  WindowEvents* windowEvents_ = nullptr;
  BrowserViewEvents* viewEvents_ = nullptr;
  HotkeyEvents* hotkeyEvents_ = nullptr;
  ProfileSettings settings_;
  bool oleInitialized_ = false;
  // Declared so that the units go before the window that holds them.
  std::unique_ptr<Win32Window> mainWindow_;
  std::unique_ptr<HotkeyLabelWindow> label_;
  std::unique_ptr<GameViewWindow> gameView_;
  HotkeyForwarding hotkeyForwarding_{*this};
};

}  // namespace tarnwick::win32
