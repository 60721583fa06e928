// GtkPlatform: every need of the core (platform/platform.h) on GTK 3,
// WebKitGTK and X11, met in one object that holds the native side.
//
// Owns the native side of the program and maps each service onto the part
// that does it: the main window (window/GtkMainWindow), the hidden label (a
// GtkLabel in the main window's layout) and GameView's browser
// (webview/WebKitView), the hotkey (hotkey/: X11Hotkey; PortalShortcut in a
// Wayland session; the PromptCommandService that `tarnwick --prompt` asks)
// with the presses they report, one each however many roads bring it
// (HotkeyPressMerge, HotkeyPresses), the prompt (prompt/GtkPrompt), the
// process set-up (process/process_setup.h), the Shift tap
// (hotkey/xtest_keyboard.h) and the settings file (settings/XdgSettings).
// The fatal box is its own. Texts cross into GTK and WebKit through
// glib/gbk_text.h.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/linux/glib/gobject_ptr.h"
#include "platform/linux/hotkey/hotkey_press_merge.h"
#include "platform/linux/hotkey/hotkey_presses.h"
#include "platform/linux/hotkey/portal_shortcut.h"
#include "platform/linux/hotkey/prompt_command.h"
#include "platform/linux/hotkey/x11_hotkey.h"
#include "platform/linux/rendering/rendering.h"
#include "platform/linux/session/session_end_watch.h"
#include "platform/linux/settings/xdg_settings.h"
#include "platform/linux/webview/page_fullscreen.h"
#include "platform/linux/webview/webkit_view.h"
#include "platform/linux/window/gtk_main_window.h"
#include "platform/platform.h"

namespace tarnwick::gtk {

class GtkPrompt;

class GtkPlatform final : public Process,
                          public WindowSystem,
                          public BrowserView,
                          public HotkeyRegistry,
                          public ModalPrompt,
                          public Keyboard,
                          public MainWindowOwner {
 public:
  GtkPlatform();
  ~GtkPlatform();
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;

  // The handles the core knows the windows by.
  static constexpr WindowHandle kMainHandle = 1;
  static constexpr WindowHandle kLabelHandle = 2;
  static constexpr WindowHandle kWebViewHandle = 3;

  // Where the native notifications go; null before SetEventSink.
  WindowEvents* windowEvents() const override { return windowEvents_; }
  // Puts GameView's browser where it belongs now: at the rectangle the
  // program gave it, or over the whole client area while the page is
  // fullscreen.
  void PlaceWebView() override;
  void DestroyMainWindow() override { DestroyWindow(kMainHandle); }
  // Whether the window of a handle exists now.
  bool Exists(WindowHandle window) const;

  void SetEventSink(WindowEvents* events) override { windowEvents_ = events; }
  void SetEventSink(BrowserViewEvents* events) override;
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
  bool IsMain(WindowHandle window) const { return window == kMainHandle && mainWindow_; }
  GtkWidget* UnitWidget(WindowHandle window) const;
  Rect* UnitRect(WindowHandle window);
  // A press of hotkey `id` that `road` saw at X server time `time`.
  void Press(HotkeyRoad road, std::uint32_t id, std::uint32_t time);
  // What a road without X events calls for each press that it sees.
  std::function<void()> PressBy(HotkeyRoad road, std::uint32_t id);
  // Ends every road of the hotkey.
  void EndHotkeys();

  WindowEvents* windowEvents_ = nullptr;
  BrowserViewEvents* viewEvents_ = nullptr;
  HotkeyEvents* hotkeyEvents_ = nullptr;
  XdgSettings settings_;
  bool displayOpen_ = false;
  std::unique_ptr<RenderingChoice> rendering_;
  bool quitPosted_ = false;
  int exitCode_ = 0;

  std::unique_ptr<SessionEndWatch> sessionEnd_;
  std::unique_ptr<GtkMainWindow> mainWindow_;
  bool destroying_ = false;
  GObjectPtr<GtkWidget> label_;
  Rect labelRect_;
  // Held until the program ends, after the web processes that write them.
  std::optional<WebDataFolders> webData_;
  std::unique_ptr<WebKitView> webView_;
  std::unique_ptr<PageFullscreen> pageFullscreen_;
  Rect webViewRect_;

  std::vector<std::unique_ptr<X11Hotkey>> hotkeys_;
  std::vector<std::unique_ptr<PortalShortcut>> portalShortcuts_;
  std::unique_ptr<PromptCommandService> promptCommand_;
  HotkeyPressMerge pressMerge_;
  std::vector<GtkPrompt*> openPrompts_;
  // A press that comes after the main window is gone is dropped.
  HotkeyPresses hotkeyPresses_{[this](std::uint32_t id) {
    if (hotkeyEvents_ != nullptr && Exists(kMainHandle)) hotkeyEvents_->OnHotkeyPressed(id);
  }};
  // The server time of the last hotkey press: the prompt it opens is shown
  // as the answer to that press, so that a window manager that keeps new
  // windows from taking the focus lets it have the focus.
  std::uint32_t lastPressTime_ = 0;
};

}  // namespace tarnwick::gtk
