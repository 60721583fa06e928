#include "platform/linux/gtk_platform.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdio>

#include "platform/linux/glib/gbk_text.h"
#include "platform/linux/hotkey/virtual_keys.h"
#include "platform/linux/hotkey/xtest_keyboard.h"
#include "platform/linux/process/child_process_end.h"
#include "platform/linux/process/command_line.h"
#include "platform/linux/process/process_setup.h"
#include "platform/linux/prompt/gtk_prompt.h"
#include "platform/linux/rendering/rendering.h"
#include "platform/linux/window/gdk_monitors.h"

namespace tarnwick::gtk {
namespace {

// The fatal error's message box: no owner, the error icon beside the text,
// the title and an OK button, run modally; it returns when the player
// dismisses it.
void ShowFatalErrorBox(const std::string& title, const std::string& text) {
  // GTK's message dialogs no longer show their type's icon: the box is
  // built here, with the error icon beside the text.
  GtkWidget* box =
      gtk_dialog_new_with_buttons(title.c_str(), nullptr, GTK_DIALOG_MODAL, "OK", GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(box))), row);
  gtk_widget_show_all(box);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

// A unit's size in the layout; a negative one, which the layout may compute
// for a tiny window, is drawn as none.
void SetUnitSize(GtkWidget* widget, const Rect& rect) {
  gtk_widget_set_size_request(widget, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
}

}  // namespace

GtkPlatform::GtkPlatform() = default;

GtkPlatform::~GtkPlatform() {
  EndHotkeys();
  pageFullscreen_.reset();
  webView_.reset();
  label_.reset();
  mainWindow_.reset();
}

void GtkPlatform::SetEventSink(BrowserViewEvents* events) {
  viewEvents_ = events;
  if (webView_) webView_->SetEventSink(events);
}

bool GtkPlatform::Exists(WindowHandle window) const {
  if (window == kMainHandle) return mainWindow_ != nullptr;
  if (window == kLabelHandle) return static_cast<bool>(label_);
  if (window == kWebViewHandle) return webView_ != nullptr;
  return false;
}

// --- Process -------------------------------------------------------------

void GtkPlatform::SetUpProcess() {
  // The program's folder is the current one.
  ChangeToProgramFolder();
  g_set_prgname("tarnwick");
  g_set_application_name("Tarnwick");
  // The environment is complete before the rendering probe may start its
  // thread: a variable set while another thread reads the environment (the
  // driver the probe loads, GTK) is a data race. Nothing sets one later.
  KeepAccessibilityOff();
  rendering_ = std::make_unique<RenderingChoice>();
  // The hotkey, the Shift tap and the frame extents are X11's.
  gdk_set_allowed_backends("x11");
  displayOpen_ = gtk_init_check(nullptr, nullptr) != FALSE;
  // The end of the session closes the window, as the player would.
  if (displayOpen_) {
    auto close = [this] {
      if (!mainWindow_ || destroying_) return false;
      mainWindow_->Close();
      return true;
    };
    auto displayLost = [this] {
      if (!mainWindow_ || destroying_) return;
      destroying_ = true;
      if (windowEvents_ != nullptr) windowEvents_->OnMainWindowBeingDestroyed();
    };
    sessionEnd_ = std::make_unique<SessionEndWatch>(SessionEndWatch::Handlers{close, displayLost});
  }
}

void GtkPlatform::TearDownProcess() {
  if (displayOpen_) gdk_display_flush(gdk_display_get_default());
  EndChildProcesses();
}

int GtkPlatform::RunMessageLoop() {
  while (displayOpen_ && !quitPosted_) g_main_context_iteration(nullptr, TRUE);
  return exitCode_;
}

void GtkPlatform::PostQuit(int exitCode) {
  exitCode_ = exitCode;
  quitPosted_ = true;
  g_main_context_wakeup(nullptr);
  // A modal loop ends when the quit message reaches it, as a cancel.
  for (GtkPrompt* prompt : openPrompts_) prompt->Cancel();
}

void GtkPlatform::ShowFatalError(const Text& title, const Text& text) {
  const std::string message = Utf8FromGbk(text);
  if (displayOpen_) {
    ShowFatalErrorBox(Utf8FromGbk(title), message);
  } else {
    // The box's text as it is, then the cause in the player's words.
    std::fputs(message.c_str(), stderr);
    TellNoDisplay();
  }
}

// --- Windows -------------------------------------------------------------

WindowHandle GtkPlatform::CreateMainWindow(const Rect& outer, const Text& caption) {
  if (!displayOpen_ || mainWindow_) return 0;
  mainWindow_ = GtkMainWindow::Create(outer, caption, *this);
  return mainWindow_ ? kMainHandle : 0;
}

WindowHandle GtkPlatform::CreateHotkeyLabel(WindowHandle parent, const Rect& rect) {
  if (!IsMain(parent)) return 0;
  label_ = GObjectPtr<GtkWidget>::Adopt(gtk_label_new(nullptr));
  gtk_widget_set_no_show_all(label_.get(), TRUE);
  labelRect_ = rect;
  SetUnitSize(label_.get(), rect);
  gtk_layout_put(mainWindow_->layout(), label_.get(), rect.left, rect.top);
  return kLabelHandle;
}

WindowHandle GtkPlatform::CreateWebView(WindowHandle parent, const Rect& rect) {
  if (!IsMain(parent)) return 0;
  if (!webData_) webData_.emplace(WebDataFolders::Claim(g_get_user_data_dir(), g_get_user_cache_dir()));
  webView_ = std::make_unique<WebKitView>(*webData_, rendering_->Software());
  webView_->SetEventSink(viewEvents_);
  GtkWidget* view = webView_->widget();
  webViewRect_ = rect;
  SetUnitSize(view, rect);
  gtk_layout_put(mainWindow_->layout(), view, rect.left, rect.top);
  pageFullscreen_ =
      std::make_unique<PageFullscreen>(WEBKIT_WEB_VIEW(view), [this] { mainWindow_->PageRequestsFullscreen(); });
  // The keyboard focus goes to the browser whenever the window gets it.
  gtk_widget_grab_focus(view);
  return kWebViewHandle;
}

void GtkPlatform::DestroyWindow(WindowHandle window) {
  if (!IsMain(window) || destroying_) return;
  destroying_ = true;
  // The window and its units are all still there while this runs.
  if (windowEvents_ != nullptr) windowEvents_->OnMainWindowBeingDestroyed();
  // The hotkey's registration ends with the window.
  EndHotkeys();
  if (pageFullscreen_) pageFullscreen_->PrepareForViewEnd();
  pageFullscreen_.reset();
  webView_.reset();
  if (label_) gtk_container_remove(GTK_CONTAINER(mainWindow_->layout()), label_.get());
  label_.reset();
  mainWindow_.reset();
  if (windowEvents_ != nullptr) windowEvents_->OnMainWindowDestroyed();
}

GtkWidget* GtkPlatform::UnitWidget(WindowHandle window) const {
  if (window == kLabelHandle && label_) return label_.get();
  if (window == kWebViewHandle && webView_) return webView_->widget();
  return nullptr;
}

Rect* GtkPlatform::UnitRect(WindowHandle window) {
  if (window == kLabelHandle && label_) return &labelRect_;
  if (window == kWebViewHandle && webView_) return &webViewRect_;
  return nullptr;
}

// --- Geometry and state --------------------------------------------------

Rect GtkPlatform::WindowRect(WindowHandle window) {
  if (IsMain(window)) return mainWindow_->OuterRect();
  if (const Rect* rect = UnitRect(window)) return *rect;
  return {};
}

void GtkPlatform::MoveWindow(WindowHandle window, const Rect& outer) {
  if (IsMain(window)) {
    mainWindow_->Move(outer);
    return;
  }
  Rect* rect = UnitRect(window);
  if (rect == nullptr) return;
  *rect = outer;
  if (window == kWebViewHandle) {
    PlaceWebView();
    return;
  }
  GtkWidget* widget = UnitWidget(window);
  SetUnitSize(widget, outer);
  gtk_layout_move(mainWindow_->layout(), widget, outer.left, outer.top);
}

void GtkPlatform::PlaceWebView() {
  if (!webView_ || !mainWindow_) return;
  const std::optional<Size> fullscreen = mainWindow_->FullscreenClientSize();
  const Rect rect = fullscreen ? Rect{0, 0, fullscreen->width, fullscreen->height} : webViewRect_;
  SetUnitSize(webView_->widget(), rect);
  gtk_layout_move(mainWindow_->layout(), webView_->widget(), rect.left, rect.top);
}

void GtkPlatform::SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) {
  if (IsMain(window)) mainWindow_->SetPosition(left, top);
}

Size GtkPlatform::FrameAllowance(WindowHandle window) {
  return IsMain(window) ? mainWindow_->FrameAllowance() : Size{};
}

void GtkPlatform::SetCaption(WindowHandle window, const Text& caption) {
  if (IsMain(window)) mainWindow_->SetCaption(caption);
}

void GtkPlatform::ShowUnit(WindowHandle window, bool visible) {
  GtkWidget* widget = UnitWidget(window);
  if (widget == nullptr) return;
  if (visible) {
    gtk_widget_set_no_show_all(widget, FALSE);
    gtk_widget_show(widget);
  } else {
    gtk_widget_hide(widget);
  }
}

void GtkPlatform::ShowWindow(WindowHandle window, WindowShowing showing) {
  if (IsMain(window)) mainWindow_->Show(showing);
}

bool GtkPlatform::IsVisible(WindowHandle window) {
  if (IsMain(window)) return mainWindow_->IsVisible();
  GtkWidget* widget = UnitWidget(window);
  return widget != nullptr && gtk_widget_get_visible(widget);
}

bool GtkPlatform::IsMinimised(WindowHandle window) { return IsMain(window) && mainWindow_->IsIconic(); }

bool GtkPlatform::IsMaximised(WindowHandle window) { return IsMain(window) && mainWindow_->IsZoomed(); }

void GtkPlatform::PaintNow(WindowHandle window) {
  if (IsMain(window)) mainWindow_->Flush();
}

Size GtkPlatform::PrimaryScreenSize() {
  if (!displayOpen_) return {};
  return gtk::PrimaryScreenSize(gdk_display_get_default());
}

// --- The browser ---------------------------------------------------------

void GtkPlatform::SetWebViewOffline(WindowHandle, bool) {
  // WebKit has no offline mode; pages are always fetched as usual, which is
  // what the view's design asks for.
}

void GtkPlatform::SetWebViewSilent(WindowHandle view, bool silent) {
  if (view == kWebViewHandle && webView_) webView_->SetSilent(silent);
}

void GtkPlatform::SetWebViewTextSize(WindowHandle view, int size) {
  if (view == kWebViewHandle && webView_) webView_->SetTextSize(size);
}

void GtkPlatform::Navigate(WindowHandle view, const Text& address) {
  if (view == kWebViewHandle && webView_) webView_->Navigate(address);
}

Text GtkPlatform::PageAddress(WindowHandle view) {
  return view == kWebViewHandle && webView_ ? webView_->LocationUrl() : Text{};
}

Text GtkPlatform::PageTitle(WindowHandle view) {
  return view == kWebViewHandle && webView_ ? webView_->LocationName() : Text{};
}

// --- The hotkey and the prompt ------------------------------------------

bool GtkPlatform::RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) {
  if (!IsMain(window)) return false;
  // The roads that do without the X server, whatever the grab's answer:
  // the Wayland desktop's portal, and `tarnwick --prompt` for desktops
  // that bind the key to a command. Their answers come later, and only
  // decide whether their presses come.
  if (PortalShortcut::InWaylandSession()) {
    if (auto shortcut = PortalShortcut::Request(flags, keyCode, PressBy(HotkeyRoad::kPortal, id))) {
      portalShortcuts_.push_back(std::move(shortcut));
    }
  }
  if (!promptCommand_) promptCommand_ = std::make_unique<PromptCommandService>(PressBy(HotkeyRoad::kCommand, id));
  auto hotkey = X11Hotkey::Grab(gtk_widget_get_display(mainWindow_->widget()), flags, keyCode,
                                [this, id](std::uint32_t time) { Press(HotkeyRoad::kXGrab, id, time); });
  if (!hotkey) return false;
  hotkeys_.push_back(std::move(hotkey));
  return true;
}

void GtkPlatform::Press(HotkeyRoad road, std::uint32_t id, std::uint32_t time) {
  if (!pressMerge_.IsNewPress(road, g_get_monotonic_time())) {
    // Told, as the sign that a press came by two roads and opened one prompt.
    g_debug("hotkey press by the %s dropped: the press another road reported just before",
            road == HotkeyRoad::kXGrab    ? "X grab"
            : road == HotkeyRoad::kPortal ? "desktop's portal"
                                          : "prompt command");
    return;
  }
  lastPressTime_ = time;
  hotkeyPresses_.Post(id);
}

std::function<void()> GtkPlatform::PressBy(HotkeyRoad road, std::uint32_t id) {
  // A press without an X event happened now, by the X server's clock.
  return [this, road, id] {
    GdkWindow* window = mainWindow_ ? gtk_widget_get_window(mainWindow_->widget()) : nullptr;
    Press(road, id, window != nullptr ? gdk_x11_get_server_time(window) : GDK_CURRENT_TIME);
  };
}

void GtkPlatform::EndHotkeys() {
  hotkeys_.clear();
  portalShortcuts_.clear();
  promptCommand_.reset();
}

void GtkPlatform::ForwardPress(WindowHandle target, std::uint32_t) {
  if (target == kLabelHandle && Exists(target) && hotkeyEvents_ != nullptr) hotkeyEvents_->OnHotkeyLabelFeedback();
}

std::optional<Text> GtkPlatform::RunPrompt(const PromptRequest& request) {
  if (!displayOpen_ || quitPosted_) return std::nullopt;
  GtkPrompt prompt(request);
  openPrompts_.push_back(&prompt);
  // The prompt serves the main loop while it asks for its frame: a quit
  // may have come meanwhile.
  if (quitPosted_) prompt.Cancel();
  std::optional<Text> entered = prompt.Run(lastPressTime_);
  std::erase(openPrompts_, &prompt);
  return entered;
}

// --- Keyboard input ------------------------------------------------------

void GtkPlatform::SendKeyEvent(std::uint8_t keyCode, bool release) {
  if (displayOpen_) SendXTestKeyEvent(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), keyCode, release);
}

std::int16_t GtkPlatform::KeyCodeOfCharacter(char character) { return VirtualKeyOfCharacterUs(character); }

}  // namespace tarnwick::gtk
