#include "platform/gtk/gtk_platform.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gtk/gbk_text.h"
#include "platform/gtk/gtk_prompt.h"
#include "platform/gtk/profile_file.h"
#include "platform/gtk/rendering.h"
#include "platform/gtk/settings_location.h"
#include "platform/gtk/virtual_keys.h"
#include "platform/gtk/window_icon.h"

namespace tarnwick::gtk {
namespace {

constexpr std::uint32_t kHotkeyMessage = 0x0312;  // WM_HOTKEY

// How long the program waits at exit for WebKit's processes to end.
constexpr gint64 kWebProcessesGrace = 3 * G_USEC_PER_SEC;

// Whether any child process of this one still runs (or awaits reaping).
bool HasChildProcesses() {
  GDir* tasks = g_dir_open("/proc/self/task", 0, nullptr);
  if (tasks == nullptr) return false;
  bool found = false;
  while (const gchar* task = g_dir_read_name(tasks)) {
    const std::string path = std::string("/proc/self/task/") + task + "/children";
    gchar* children = nullptr;
    if (g_file_get_contents(path.c_str(), &children, nullptr, nullptr)) {
      found = found || children[0] != '\0';
      g_free(children);
    }
  }
  g_dir_close(tasks);
  return found;
}

// A session bus is named in the environment or listens in the runtime folder
// (read from the environment: GLib's own lookup would create a folder).
bool HasSessionBus() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  const std::string socket = std::string(runtime) + "/bus";
  return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS) != FALSE;
}

// The tokens of the main window's procedures.
constexpr SavedProcedure kOwnProcedure = 1;
constexpr SavedProcedure kForwardingProcedure = 2;

constexpr int kIconSizes[] = {16, 32};

Display* DefaultXDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// A GTK size is at least one pixel.
int AtLeastOne(std::int32_t value) { return std::max<std::int32_t>(value, 1); }

void ChangeToProgramFolder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return;
  const std::string folder = slash == 0 ? "/" : program.substr(0, slash);
  if (::chdir(folder.c_str()) != 0) return;
}

std::string SettingsFilePath(const Text& windowsPath) {
  return FilePathOfWindowsPath(windowsPath, ConfigurationFolder().value_or("."));
}

}  // namespace

struct GtkPlatform::PostedMessage {
  GtkPlatform* platform;
  guint source;
  WindowHandle window;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

GtkPlatform::GtkPlatform() = default;

GtkPlatform::~GtkPlatform() {
  for (guint source : postedSources_) g_source_remove(source);
  hotkeys_.clear();
  webView_.reset();
  label_.reset();
  if (mainWindow_) {
    g_signal_handlers_disconnect_by_data(mainWindow_.get(), this);
    gtk_widget_destroy(mainWindow_.get());
  }
  if (loop_ != nullptr) g_main_loop_unref(loop_);
}

void GtkPlatform::SetEventSink(PlatformEvents* events) {
  events_ = events;
  if (webView_) webView_->SetEventSink(events);
}

// --- Process -------------------------------------------------------------

void GtkPlatform::InitializeProcess() {
  // OLE has no counterpart here; the program's folder is the current one.
  ChangeToProgramFolder();
  g_set_prgname("tarnwick");
  g_set_application_name("Tarnwick");
  softwareRendering_ = RendersInSoftware();
  PrepareRendering(softwareRendering_);
  // Without a session bus no accessibility service can be reached; GTK would
  // otherwise start a bus of its own for it, which outlives the program.
  if (!HasSessionBus()) setenv("NO_AT_BRIDGE", "1", 0);
  // The hotkey, the Shift tap and the frame extents are X11's.
  gdk_set_allowed_backends("x11");
  displayOpen_ = gtk_init_check(nullptr, nullptr) != FALSE;
  if (displayOpen_) loop_ = g_main_loop_new(nullptr, FALSE);
}

void GtkPlatform::UninitializeProcess() {
  if (displayOpen_) gdk_display_flush(gdk_display_get_default());
  // WebKit's processes write what the page stored last (cookies, local
  // storage) as they end, after the view is gone; the program waits for
  // that rather than cutting them off by exiting first.
  const gint64 deadline = g_get_monotonic_time() + kWebProcessesGrace;
  while (HasChildProcesses() && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(5000);
  }
}

int GtkPlatform::RunMessageLoop() {
  if (loop_ != nullptr && !quitPosted_) g_main_loop_run(loop_);
  return exitCode_;
}

void GtkPlatform::PostQuit(int exitCode) {
  exitCode_ = exitCode;
  quitPosted_ = true;
  if (loop_ != nullptr) g_main_loop_quit(loop_);
  // A modal loop ends when the quit message reaches it, as a cancel.
  for (GtkPrompt* prompt : openPrompts_) prompt->Cancel();
}

void GtkPlatform::ShowFatalError(const Text& text) {
  const std::string message = Utf8FromGbk(text);
  if (!displayOpen_) {
    std::fputs(message.c_str(), stderr);
    return;
  }
  // GTK's message dialogs no longer show their type's icon: the box is
  // built here, with the error icon beside the text.
  GtkWidget* box = gtk_dialog_new_with_buttons("错误", nullptr, GTK_DIALOG_MODAL, "OK", GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  GtkWidget* label = gtk_label_new(message.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(box))), row);
  gtk_widget_show_all(box);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

// --- Windows -------------------------------------------------------------

WindowHandle GtkPlatform::CreateMainWindow(const Rect& outer, const Text& caption) {
  if (!displayOpen_ || mainWindow_) return 0;
  mainWindow_ = GObjectPtr<GtkWidget>::Share(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (!mainWindow_) return 0;
  GtkWindow* window = mainWindow();
  gtk_window_set_title(window, Utf8FromGbk(caption).c_str());
  GList* icons = nullptr;
  std::vector<GObjectPtr<GdkPixbuf>> pixbufs;
  for (int size : kIconSizes) {
    pixbufs.push_back(LoadWindowIcon(size));
    icons = g_list_append(icons, pixbufs.back().get());
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free(icons);

  layout_ = gtk_layout_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(window), layout_);
  gtk_widget_show(layout_);

  g_signal_connect(window, "delete-event", G_CALLBACK(&GtkPlatform::OnDeleteEvent), this);
  g_signal_connect(window, "configure-event", G_CALLBACK(&GtkPlatform::OnConfigureEvent), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(&GtkPlatform::OnWindowStateEvent), this);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(&GtkPlatform::OnActiveChanged), this);

  gtk_widget_realize(mainWindow_.get());
  extents_ = RequestFrameExtents(gtk_widget_get_window(mainWindow_.get()));
  outer_ = outer;
  ApplyOuterRect(outer_);
  return kMainHandle;
}

WindowHandle GtkPlatform::CreateLabel(WindowHandle parent, const Rect& rect) {
  if (!IsMain(parent)) return 0;
  label_ = GObjectPtr<GtkWidget>::Adopt(gtk_label_new(nullptr));
  gtk_widget_set_no_show_all(label_.get(), TRUE);
  labelRect_ = rect;
  gtk_widget_set_size_request(label_.get(), std::max(rect.Width(), 0), std::max(rect.Height(), 0));
  gtk_layout_put(GTK_LAYOUT(layout_), label_.get(), rect.left, rect.top);
  return kLabelHandle;
}

WindowHandle GtkPlatform::CreateWebView(WindowHandle parent, const Rect& rect) {
  if (!IsMain(parent)) return 0;
  webView_ = std::make_unique<WebKitView>(softwareRendering_);
  webView_->SetEventSink(events_);
  GtkWidget* view = webView_->widget();
  webViewRect_ = rect;
  gtk_widget_set_size_request(view, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
  gtk_layout_put(GTK_LAYOUT(layout_), view, rect.left, rect.top);
  // The keyboard focus goes to the browser whenever the window gets it.
  gtk_widget_grab_focus(view);
  return kWebViewHandle;
}

void GtkPlatform::DestroyWindow(WindowHandle window) {
  if (!IsMain(window) || destroying_) return;
  destroying_ = true;
  // The window and its units are all still there while this runs.
  if (events_ != nullptr) events_->OnMainWindowDestroying();
  // The hotkey's registration ends with the window.
  hotkeys_.clear();
  webView_.reset();
  if (label_) gtk_container_remove(GTK_CONTAINER(layout_), label_.get());
  label_.reset();
  g_signal_handlers_disconnect_by_data(mainWindow_.get(), this);
  gtk_widget_destroy(mainWindow_.get());
  mainWindow_.reset();
  layout_ = nullptr;
  forwarding_ = false;
  if (events_ != nullptr) events_->OnMainWindowDestroyed();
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

// --- Geometry ------------------------------------------------------------

Rect GtkPlatform::WindowRect(WindowHandle window) {
  if (IsMain(window)) return outer_;
  if (const Rect* rect = UnitRect(window)) return *rect;
  return {};
}

void GtkPlatform::MoveWindow(WindowHandle window, const Rect& outer) {
  if (IsMain(window)) {
    ApplyOuterRect(outer);
    SetOuterRect(outer);
    return;
  }
  Rect* rect = UnitRect(window);
  if (rect == nullptr) return;
  *rect = outer;
  GtkWidget* widget = UnitWidget(window);
  // A negative size, which the layout may compute for a tiny window, is
  // drawn as none.
  gtk_widget_set_size_request(widget, std::max(outer.Width(), 0), std::max(outer.Height(), 0));
  gtk_layout_move(GTK_LAYOUT(layout_), widget, outer.left, outer.top);
}

void GtkPlatform::SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) {
  if (!IsMain(window)) return;
  gtk_window_move(mainWindow(), left, top);
  SetOuterRect({left, top, left + outer_.Width(), top + outer_.Height()});
}

Size GtkPlatform::FrameAllowance(WindowHandle window) {
  if (!IsMain(window)) return {};
  return {extents_.left + extents_.right, extents_.top + extents_.bottom};
}

// The frame goes to the outer rectangle's corner, the client area gets
// what the frame leaves of its size.
void GtkPlatform::ApplyOuterRect(const Rect& outer) {
  gtk_window_move(mainWindow(), outer.left, outer.top);
  const Size frame = FrameAllowance(kMainHandle);
  gtk_window_resize(mainWindow(), AtLeastOne(outer.Width() - frame.width), AtLeastOne(outer.Height() - frame.height));
}

// Keeps the new outer rectangle and reports what changed of it; whether its
// size changed.
bool GtkPlatform::SetOuterRect(const Rect& outer) {
  const Rect before = outer_;
  outer_ = outer;
  const bool moved = outer.left != before.left || outer.top != before.top;
  const bool resized = outer.Width() != before.Width() || outer.Height() != before.Height();
  if (events_ != nullptr && moved) events_->OnMainWindowMoved();
  if (events_ != nullptr && resized) events_->OnMainWindowSizeChanged();
  return resized;
}

// A window whose rectangle lies on no monitor at all is brought onto the
// nearest one, just far enough to lie inside it, so that the player can
// reach it. A rectangle that touches any monitor stays as it is.
void GtkPlatform::KeepOnSomeMonitor() {
  GdkDisplay* display = gtk_widget_get_display(mainWindow_.get());
  const GdkRectangle window{outer_.left, outer_.top, std::max(outer_.Width(), 1), std::max(outer_.Height(), 1)};
  std::optional<GdkRectangle> nearest;
  long nearestDistance = 0;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    if (gdk_rectangle_intersect(&window, &area, nullptr)) return;
    const long dx = std::max({0L, long{area.x} - (long{window.x} + window.width), long{window.x} - (long{area.x} + area.width)});
    const long dy = std::max({0L, long{area.y} - (long{window.y} + window.height), long{window.y} - (long{area.y} + area.height)});
    if (!nearest || dx + dy < nearestDistance) {
      nearest = area;
      nearestDistance = dx + dy;
    }
  }
  if (!nearest) return;
  const auto inside = [](int position, int size, int start, int length) {
    return std::max(start, std::min(position, start + length - size));
  };
  const int left = inside(window.x, window.width, nearest->x, nearest->width);
  const int top = inside(window.y, window.height, nearest->y, nearest->height);
  const Rect onScreen{left, top, left + outer_.Width(), top + outer_.Height()};
  ApplyOuterRect(onScreen);
  SetOuterRect(onScreen);
}

// What the window manager made of the window: the frame as the X server
// has it now. An iconified window keeps the rectangle it had. Whether the
// size changed.
bool GtkPlatform::SyncOuterRectFromFrame() {
  GdkWindow* window = gtk_widget_get_window(mainWindow_.get());
  if (window == nullptr || !gtk_widget_get_mapped(mainWindow_.get()) || iconic_) return false;
  FrameExtents extents;
  if (!zoomed_ && ReadFrameExtents(window, extents)) extents_ = extents;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(window, &frame);
  return SetOuterRect({frame.x, frame.y, frame.x + frame.width, frame.y + frame.height});
}

void GtkPlatform::SetCaption(WindowHandle window, const Text& caption) {
  if (IsMain(window)) gtk_window_set_title(mainWindow(), Utf8FromGbk(caption).c_str());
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

void GtkPlatform::ShowWindow(WindowHandle window, ShowCommand command) {
  if (!IsMain(window)) return;
  GtkWindow* main = mainWindow();
  if (!gtk_widget_get_visible(mainWindow_.get())) KeepOnSomeMonitor();
  switch (command) {
    case ShowCommand::kShow:
      gtk_window_present(main);
      break;
    case ShowCommand::kShowNormal:
      gtk_window_deiconify(main);
      gtk_window_unmaximize(main);
      gtk_window_present(main);
      break;
    case ShowCommand::kRestore:
      if (iconic_) {
        gtk_window_deiconify(main);
      } else if (zoomed_) {
        gtk_window_unmaximize(main);
      }
      gtk_widget_show(mainWindow_.get());
      break;
    case ShowCommand::kShowMinimized:
    case ShowCommand::kMinimize:
      // A window that is not mapped yet is mapped iconic.
      gtk_window_iconify(main);
      gtk_widget_show(mainWindow_.get());
      break;
    case ShowCommand::kMaximize:
      gtk_window_maximize(main);
      gtk_window_present(main);
      break;
  }
}

bool GtkPlatform::IsVisible(WindowHandle window) {
  if (IsMain(window)) return gtk_widget_get_visible(mainWindow_.get());
  GtkWidget* widget = UnitWidget(window);
  return widget != nullptr && gtk_widget_get_visible(widget);
}

bool GtkPlatform::IsIconic(WindowHandle window) { return IsMain(window) && iconic_; }

bool GtkPlatform::IsZoomed(WindowHandle window) { return IsMain(window) && zoomed_; }

void GtkPlatform::UpdateWindow(WindowHandle window) {
  // GTK paints from its frame clock; what can be done is to get the
  // requests that are waiting out to the X server.
  if (IsMain(window)) gdk_display_flush(gtk_widget_get_display(mainWindow_.get()));
}

Size GtkPlatform::PrimaryScreenSize() {
  if (!displayOpen_) return {};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return {geometry.width * scale, geometry.height * scale};
}

// --- Main window signals -------------------------------------------------

gboolean GtkPlatform::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  auto* platform = static_cast<GtkPlatform*>(self);
  // The rectangle as it stands when the user closes, for the save.
  platform->SyncOuterRectFromFrame();
  if (platform->events_ == nullptr || platform->events_->OnMainWindowCloseQuery()) {
    platform->DestroyWindow(kMainHandle);
  }
  return TRUE;
}

gboolean GtkPlatform::OnConfigureEvent(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept {
  static_cast<GtkPlatform*>(self)->SyncOuterRectFromFrame();
  return FALSE;
}

gboolean GtkPlatform::OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self) noexcept {
  auto* platform = static_cast<GtkPlatform*>(self);
  const bool iconic = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  const bool zoomed = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (iconic == platform->iconic_ && zoomed == platform->zoomed_) return FALSE;
  platform->iconic_ = iconic;
  platform->zoomed_ = zoomed;
  // Minimising, maximising and restoring are size notifications, also when
  // the frame has not changed its size (yet).
  if (!platform->SyncOuterRectFromFrame() && platform->events_ != nullptr) {
    platform->events_->OnMainWindowSizeChanged();
  }
  return FALSE;
}

void GtkPlatform::OnActiveChanged(GObject*, GParamSpec*, gpointer self) noexcept {
  auto* platform = static_cast<GtkPlatform*>(self);
  const bool active = gtk_window_is_active(platform->mainWindow()) != FALSE;
  if (active == platform->active_) return;
  platform->active_ = active;
  if (platform->events_ != nullptr) platform->events_->OnMainWindowActivated(active);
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

Text GtkPlatform::LocationUrl(WindowHandle view) {
  return view == kWebViewHandle && webView_ ? webView_->LocationUrl() : Text{};
}

Text GtkPlatform::LocationName(WindowHandle view) {
  return view == kWebViewHandle && webView_ ? webView_->LocationName() : Text{};
}

// --- Window messages and the hotkey -------------------------------------

SavedProcedure GtkPlatform::ReplaceWindowProcedure(WindowHandle window) {
  if (!IsMain(window)) return 0;
  const SavedProcedure replaced = forwarding_ ? kForwardingProcedure : kOwnProcedure;
  forwarding_ = true;
  return replaced;
}

std::intptr_t GtkPlatform::CallWindowProcedure(SavedProcedure procedure, WindowHandle window, std::uint32_t message,
                                               std::uintptr_t wParam, std::intptr_t lParam) {
  // The main window's own procedure has nothing to do with the messages
  // that reach it here; a hotkey press, for one, means nothing to it.
  if (procedure == kForwardingProcedure && events_ != nullptr) {
    return events_->OnForwardedMessage(window, message, wParam, lParam);
  }
  return 0;
}

std::intptr_t GtkPlatform::SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                             std::intptr_t lParam) {
  return Deliver(window, message, wParam, lParam);
}

std::intptr_t GtkPlatform::Deliver(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
  if (events_ == nullptr) return 0;
  if (IsMain(window)) {
    return CallWindowProcedure(forwarding_ ? kForwardingProcedure : kOwnProcedure, window, message, wParam, lParam);
  }
  if (window == kLabelHandle && label_) return events_->OnLabelMessage(message, wParam, lParam).value_or(0);
  return 0;
}

void GtkPlatform::PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  auto* posted = new PostedMessage{this, 0, window, message, wParam, lParam};
  posted->source = g_idle_add_full(G_PRIORITY_DEFAULT, &GtkPlatform::DeliverPosted, posted,
                                   [](gpointer data) { delete static_cast<PostedMessage*>(data); });
  postedSources_.push_back(posted->source);
}

gboolean GtkPlatform::DeliverPosted(gpointer data) noexcept {
  const PostedMessage& posted = *static_cast<PostedMessage*>(data);
  GtkPlatform* platform = posted.platform;
  std::erase(platform->postedSources_, posted.source);
  platform->Deliver(posted.window, posted.message, posted.wParam, posted.lParam);
  return G_SOURCE_REMOVE;
}

bool GtkPlatform::RegisterHotkey(WindowHandle window, int id, unsigned flags, unsigned keyCode) {
  if (!IsMain(window) || id < 0) return false;
  const auto wParam = static_cast<std::uintptr_t>(id);
  auto hotkey = X11Hotkey::Grab(gtk_widget_get_display(mainWindow_.get()), flags, keyCode,
                                [this, window, wParam] { PostWindowMessage(window, kHotkeyMessage, wParam, 0); });
  if (!hotkey) return false;
  hotkeys_.push_back(std::move(hotkey));
  return true;
}

std::optional<Text> GtkPlatform::RunPrompt(const PromptRequest& request) {
  if (!displayOpen_ || quitPosted_) return std::nullopt;
  GtkPrompt prompt(request);
  openPrompts_.push_back(&prompt);
  std::optional<Text> entered = prompt.Run();
  std::erase(openPrompts_, &prompt);
  return entered;
}

// --- Keyboard input ------------------------------------------------------

void GtkPlatform::SendKeyEvent(std::uint8_t virtualKey, bool release) {
  if (!displayOpen_) return;
  Display* display = DefaultXDisplay();
  const unsigned long keysym = KeysymOfVirtualKey(virtualKey);
  if (keysym == NoSymbol) return;
  const KeyCode keycode = XKeysymToKeycode(display, keysym);
  if (keycode == 0) return;
  XTestFakeKeyEvent(display, keycode, release ? False : True, CurrentTime);
  XFlush(display);
}

std::int16_t GtkPlatform::VirtualKeyOfCharacter(char character) { return VirtualKeyOfCharacterUs(character); }

// --- Settings ------------------------------------------------------------

std::optional<Text> GtkPlatform::SystemDirectory(std::size_t bufferSize) {
  // The folder's bytes go through as they are: the program only joins them
  // with its file name, and the profile functions map them back.
  std::optional<std::string> folder = ConfigurationFolder();
  if (!folder || folder->size() >= bufferSize) return std::nullopt;
  return folder;
}

Text GtkPlatform::GetProfileString(const Text& section, const Text& key, const Text* defaultText,
                                   std::size_t bufferSize, const Text& path) {
  return ReadProfileString(SettingsFilePath(path), section, key, defaultText, bufferSize);
}

bool GtkPlatform::WriteProfileString(const Text& section, const Text& key, const Text& value, const Text& path) {
  return gtk::WriteProfileString(SettingsFilePath(path), section, key, value);
}

}  // namespace tarnwick::gtk
