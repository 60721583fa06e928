// Tarnwick's native services on Linux: GTK 3, WebKitGTK and X11.
//
// MainWindow is a GtkWindow whose client area is a GtkLayout; the units sit
// in the layout at their rectangles (GameView's browser is a WebKitView, the
// hidden HotkeyLabel a GtkLabel). A GtkLayout asks for no size of its own,
// so the window can be sized freely whatever the units' sizes.
//
// Geometry is the outer frame in screen coordinates, as on Windows. Before
// the window is first mapped the window manager is asked for its frame
// extents (_NET_REQUEST_FRAME_EXTENTS), so that an outer rectangle can be
// turned into the frame's position (gtk_window_move places the frame) and
// the client size (gtk_window_resize). The outer rectangle is kept here:
// MoveWindow sets it and reports the move and the size change at once, as
// MoveWindow does on Windows; configure events then report what the window
// manager really did, read back from the frame (gdk_window_get_frame_extents).
// The iconified and maximised states come from window-state events, the
// activation from notify::is-active. A window whose stored rectangle lies on
// no monitor is brought onto the nearest one when it is first shown.
//
// Window messages: each window has a procedure; the main window's own
// procedure handles nothing of what reaches it here, and ReplaceWindowProcedure
// puts a forwarding procedure in its place that hands every message to the
// program. Hotkey presses are posted: each one becomes an idle source of its
// own that delivers WM_HOTKEY to the main window's current procedure, so a
// press that comes while a prompt runs its nested loop is delivered too.
//
// The settings file is the program's profile file in the configuration
// folder (settings_location.h, profile_file.h). Texts cross into GTK and
// WebKit through gbk_text.h.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/webkit_view.h"
#include "platform/gtk/x11_hotkey.h"
#include "platform/gtk/x11_window_manager.h"
#include "platform/platform.h"

namespace tarnwick::gtk {

class GtkPrompt;

class GtkPlatform final : public Platform {
 public:
  GtkPlatform();
  ~GtkPlatform() override;
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;

  void SetEventSink(PlatformEvents* events) override;

  void InitializeProcess() override;
  void UninitializeProcess() override;
  int RunMessageLoop() override;
  void PostQuit(int exitCode) override;
  void ShowFatalError(const Text& text) override;

  WindowHandle CreateMainWindow(const Rect& outer, const Text& caption) override;
  WindowHandle CreateLabel(WindowHandle parent, const Rect& rect) override;
  WindowHandle CreateWebView(WindowHandle parent, const Rect& rect) override;
  void DestroyWindow(WindowHandle window) override;

  Rect WindowRect(WindowHandle window) override;
  void MoveWindow(WindowHandle window, const Rect& outer) override;
  void SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) override;
  Size FrameAllowance(WindowHandle window) override;
  void SetCaption(WindowHandle window, const Text& caption) override;
  void ShowUnit(WindowHandle window, bool visible) override;
  void ShowWindow(WindowHandle window, ShowCommand command) override;
  bool IsVisible(WindowHandle window) override;
  bool IsIconic(WindowHandle window) override;
  bool IsZoomed(WindowHandle window) override;
  void UpdateWindow(WindowHandle window) override;
  Size PrimaryScreenSize() override;

  void SetWebViewOffline(WindowHandle view, bool offline) override;
  void SetWebViewSilent(WindowHandle view, bool silent) override;
  void SetWebViewTextSize(WindowHandle view, int size) override;
  void Navigate(WindowHandle view, const Text& address) override;
  Text LocationUrl(WindowHandle view) override;
  Text LocationName(WindowHandle view) override;

  SavedProcedure ReplaceWindowProcedure(WindowHandle window) override;
  std::intptr_t CallWindowProcedure(SavedProcedure procedure, WindowHandle window, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam) override;
  std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;
  bool RegisterHotkey(WindowHandle window, int id, unsigned flags, unsigned keyCode) override;

  std::optional<Text> RunPrompt(const PromptRequest& request) override;

  void SendKeyEvent(std::uint8_t virtualKey, bool release) override;
  std::int16_t VirtualKeyOfCharacter(char character) override;

  std::optional<Text> SystemDirectory(std::size_t bufferSize) override;
  Text GetProfileString(const Text& section, const Text& key, const Text* defaultText, std::size_t bufferSize,
                        const Text& path) override;
  bool WriteProfileString(const Text& section, const Text& key, const Text& value, const Text& path) override;

 private:
  struct PostedMessage;

  GtkWindow* mainWindow() const { return GTK_WINDOW(mainWindow_.get()); }
  bool IsMain(WindowHandle window) const { return window == kMainHandle && mainWindow_; }
  GtkWidget* UnitWidget(WindowHandle window) const;
  Rect* UnitRect(WindowHandle window);

  void ApplyOuterRect(const Rect& outer);
  bool SetOuterRect(const Rect& outer);
  bool SyncOuterRectFromFrame();
  void KeepOnSomeMonitor();

  std::intptr_t Deliver(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  static gboolean DeliverPosted(gpointer message) noexcept;

  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;
  static gboolean OnConfigureEvent(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept;
  static gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self) noexcept;
  static void OnActiveChanged(GObject*, GParamSpec*, gpointer self) noexcept;

  static constexpr WindowHandle kMainHandle = 1;
  static constexpr WindowHandle kLabelHandle = 2;
  static constexpr WindowHandle kWebViewHandle = 3;

  PlatformEvents* events_ = nullptr;
  bool displayOpen_ = false;
  bool softwareRendering_ = false;
  GMainLoop* loop_ = nullptr;
  bool quitPosted_ = false;
  int exitCode_ = 0;

  GObjectPtr<GtkWidget> mainWindow_;
  GtkWidget* layout_ = nullptr;  // held by the main window
  Rect outer_;
  FrameExtents extents_;
  bool iconic_ = false;
  bool zoomed_ = false;
  bool active_ = false;
  bool forwarding_ = false;
  bool destroying_ = false;

  GObjectPtr<GtkWidget> label_;
  Rect labelRect_;
  std::unique_ptr<WebKitView> webView_;
  Rect webViewRect_;

  std::vector<std::unique_ptr<X11Hotkey>> hotkeys_;
  std::vector<GtkPrompt*> openPrompts_;
  std::vector<guint> postedSources_;
};

}  // namespace tarnwick::gtk
