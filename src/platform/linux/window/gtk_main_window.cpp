#include "platform/linux/window/gtk_main_window.h"

#include <string>
#include <vector>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/glib/gbk_text.h"
#include "platform/linux/window/gdk_monitors.h"
#include "platform/linux/window/window_placement.h"

namespace tarnwick::gtk {
namespace {

// The program's window icon at each size the window needs (16 and 32 pixels,
// with alpha), rendered from the one artwork in packaging/ and compiled into
// the program as GResources, so the window has it before anything is
// installed.
GObjectPtr<GdkPixbuf> LoadWindowIcon(int size) {
  const std::string path = "/org/tarnwick/icons/tarnwick-" + std::to_string(size) + ".png";
  GError* error = nullptr;
  auto icon = GObjectPtr<GdkPixbuf>::Adopt(gdk_pixbuf_new_from_resource(path.c_str(), &error));
  DebugFailure("gdk_pixbuf_new_from_resource", &error);
  return icon;
}

constexpr int kIconSizes[] = {16, 32};

}  // namespace

std::unique_ptr<GtkMainWindow> GtkMainWindow::Create(const Rect& outer, const Text& caption, MainWindowOwner& owner) {
  std::unique_ptr<GtkMainWindow> main(new GtkMainWindow(owner));
  main->window_ = GObjectPtr<GtkWidget>::Share(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (!main->window_) return nullptr;
  GtkWindow* window = main->window();
  gtk_window_set_title(window, Utf8FromGbk(caption).c_str());
  GList* icons = nullptr;
  std::vector<GObjectPtr<GdkPixbuf>> pixbufs;
  for (int size : kIconSizes) {
    pixbufs.push_back(LoadWindowIcon(size));
    icons = g_list_append(icons, pixbufs.back().get());
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free(icons);

  main->layout_ = gtk_layout_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(window), main->layout_);
  gtk_widget_show(main->layout_);

  GtkMainWindow* self = main.get();
  g_signal_connect(window, "delete-event", G_CALLBACK(&GtkMainWindow::OnDeleteEvent), self);
  g_signal_connect(window, "configure-event", G_CALLBACK(&GtkMainWindow::OnConfigureEvent), self);
  g_signal_connect(window, "map-event", G_CALLBACK(&GtkMainWindow::OnMapEvent), self);
  g_signal_connect(window, "unmap-event", G_CALLBACK(&GtkMainWindow::OnUnmapEvent), self);
  main->state_ = std::make_unique<WindowStateSignals>(
      window, WindowStateSignals::Handlers{[self] { self->OnStateChanged(); },
                                           [self](bool active) { self->OnActiveChanged(active); }});

  gtk_widget_realize(main->widget());
  main->extents_ = RequestFrameExtents(gtk_widget_get_window(main->widget()));
  main->KeepMinimumSize();
  main->outer_ = WithMinimumSize(outer, main->FrameAllowance());
  main->ApplyOuterRect(main->outer_);
  return main;
}

GtkMainWindow::GtkMainWindow(MainWindowOwner& owner) : owner_(owner) {}

GtkMainWindow::~GtkMainWindow() {
  if (!window_) return;
  // Nothing is reported while the window goes.
  state_.reset();
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  gtk_widget_destroy(window_.get());
}

// --- Geometry ------------------------------------------------------------

void GtkMainWindow::Move(const Rect& outer) {
  // As on Windows, the window is never smaller than its floor: what it
  // reports afterwards is the size it really has.
  const Rect floored = WithMinimumSize(outer, FrameAllowance());
  ApplyOuterRect(floored);
  SetOuterRect(floored);
}

void GtkMainWindow::SetPosition(std::int32_t left, std::int32_t top) {
  gtk_window_move(window(), left, top);
  SetOuterRect({left, top, left + outer_.Width(), top + outer_.Height()});
}

Size GtkMainWindow::FrameAllowance() const { return {extents_.left + extents_.right, extents_.top + extents_.bottom}; }

// The window manager keeps the player's resizing above the floor, as Windows
// keeps it above the minimum tracking size.
void GtkMainWindow::KeepMinimumSize() {
  const Size frame = FrameAllowance();
  const Size minimum = MinimumOuterSize(frame);
  GdkGeometry hints{};
  hints.min_width = minimum.width - frame.width;
  hints.min_height = minimum.height - frame.height;
  gtk_window_set_geometry_hints(window(), nullptr, &hints, GDK_HINT_MIN_SIZE);
}

// The frame goes to the outer rectangle's corner, the client area gets
// what the frame leaves of its size.
void GtkMainWindow::ApplyOuterRect(const Rect& outer) {
  gtk_window_move(window(), outer.left, outer.top);
  const Size client = ClientSizeOf(outer, FrameAllowance());
  gtk_window_resize(window(), client.width, client.height);
}

// Keeps the new outer rectangle and reports what changed of it; whether its
// size changed.
bool GtkMainWindow::SetOuterRect(const Rect& outer) {
  const Rect before = outer_;
  outer_ = outer;
  const bool moved = outer.left != before.left || outer.top != before.top;
  const bool resized = outer.Width() != before.Width() || outer.Height() != before.Height();
  WindowEvents* events = owner_.windowEvents();
  if (events != nullptr && moved) events->OnMainWindowMoved();
  if (events != nullptr && resized) events->OnMainWindowSizeChanged();
  return resized;
}

void GtkMainWindow::KeepOnSomeMonitor() {
  const std::vector<Monitor> monitors = MonitorAreas(gtk_widget_get_display(widget()));
  const Rect onScreen = OnSomeMonitor(outer_, monitors);
  if (onScreen == outer_) return;
  ApplyOuterRect(onScreen);
  SetOuterRect(onScreen);
}

// What the window manager made of the window: the frame as the X server
// has it now. An iconified window keeps the rectangle it had, and so does a
// window while the page is fullscreen, or one that the window manager has
// not yet shown in its frame: until then the window stands where it was
// put, and the rectangle is the one it was given. Whether the size changed.
bool GtkMainWindow::SyncOuterRectFromFrame() {
  GdkWindow* window = gtk_widget_get_window(widget());
  if (window == nullptr || !shownInFrame_ || IsIconic() || fullscreen_.active()) return false;
  FrameExtents extents;
  if (!IsZoomed() && ReadFrameExtents(window, extents) && extents != extents_) {
    extents_ = extents;
    KeepMinimumSize();
  }
  GdkRectangle frame{};
  if (IsZoomed()) {
    // The window manager draws a maximised frame without borders, where
    // Windows puts them beyond the screen. The window reports the frame as
    // Windows has it, so that its outer size less the frame of the normal
    // state is its client area, in this state too.
    int left = 0;
    int top = 0;
    gdk_window_get_origin(window, &left, &top);
    frame = {left - extents_.left, top - extents_.top, gdk_window_get_width(window) + extents_.left + extents_.right,
             gdk_window_get_height(window) + extents_.top + extents_.bottom};
  } else {
    gdk_window_get_frame_extents(window, &frame);
  }
  return SetOuterRect({frame.x, frame.y, frame.x + frame.width, frame.y + frame.height});
}

// --- Caption and state ---------------------------------------------------

void GtkMainWindow::SetCaption(const Text& caption) { gtk_window_set_title(window(), Utf8FromGbk(caption).c_str()); }

void GtkMainWindow::Show(WindowShowing showing) {
  GtkWindow* main = window();
  if (!IsVisible()) KeepOnSomeMonitor();
  switch (showing) {
    case WindowShowing::kAsItStands: gtk_window_present(main); break;
    case WindowShowing::kNormal:
      gtk_window_deiconify(main);
      gtk_window_unmaximize(main);
      gtk_window_present(main);
      break;
    case WindowShowing::kRestored:
      if (IsIconic()) {
        gtk_window_deiconify(main);
      } else if (IsZoomed()) {
        gtk_window_unmaximize(main);
      }
      gtk_widget_show(widget());
      break;
    case WindowShowing::kMinimisedActive:
      // A window that is not mapped yet is mapped iconic; it is also the
      // active window, as on Windows, so its first activation comes now.
      gtk_window_iconify(main);
      gtk_widget_show(widget());
      state_->ActivateIconic();
      break;
    case WindowShowing::kMinimised:
      gtk_window_iconify(main);
      gtk_widget_show(widget());
      break;
    case WindowShowing::kMaximised:
      gtk_window_maximize(main);
      gtk_window_present(main);
      break;
  }
}

bool GtkMainWindow::IsVisible() const { return gtk_widget_get_visible(widget()) != FALSE; }

void GtkMainWindow::Flush() {
  // GTK paints from its frame clock; what can be done is to get the
  // requests that are waiting out to the X server.
  gdk_display_flush(gtk_widget_get_display(widget()));
}

void GtkMainWindow::PageRequestsFullscreen() { fullscreen_.Requested({outer_, IsZoomed()}); }

std::optional<Size> GtkMainWindow::FullscreenClientSize() const {
  GdkWindow* window = gtk_widget_get_window(widget());
  if (!fullscreen_.active() || window == nullptr) return std::nullopt;
  return Size{gdk_window_get_width(window), gdk_window_get_height(window)};
}

void GtkMainWindow::Close() {
  SyncOuterRectFromFrame();
  MainWindowOwner& owner = owner_;
  // Nothing of the window is touched once the platform has destroyed it.
  if (owner.windowEvents() == nullptr || owner.windowEvents()->OnMainWindowCloseQuery()) owner.DestroyMainWindow();
}

// --- Signals -------------------------------------------------------------

// Minimising, maximising and restoring are size notifications, also when
// the frame has not changed its size (yet). Going fullscreen and coming back
// change nothing the window reports: only the page's layout follows them.
void GtkMainWindow::OnStateChanged() {
  const bool wasFullscreen = fullscreen_.active();
  fullscreen_.Reported(state_->fullscreen(), {outer_, reported_.zoomed});
  if (wasFullscreen != fullscreen_.active()) owner_.PlaceWebView();
  const ReportedState now{IsIconic(), IsZoomed()};
  const bool changed = now != reported_;
  reported_ = now;
  WindowEvents* events = owner_.windowEvents();
  if (!SyncOuterRectFromFrame() && changed && events != nullptr) events->OnMainWindowSizeChanged();
}

void GtkMainWindow::OnActiveChanged(bool active) {
  if (WindowEvents* events = owner_.windowEvents()) events->OnMainWindowActivated(active);
}

gboolean GtkMainWindow::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  static_cast<GtkMainWindow*>(self)->Close();
  return TRUE;
}

// The X server maps the window once the window manager has put it in its
// frame and placed that.
gboolean GtkMainWindow::OnMapEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  auto* main = static_cast<GtkMainWindow*>(self);
  main->shownInFrame_ = true;
  main->SyncOuterRectFromFrame();
  return FALSE;
}

gboolean GtkMainWindow::OnUnmapEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  static_cast<GtkMainWindow*>(self)->shownInFrame_ = false;
  return FALSE;
}

gboolean GtkMainWindow::OnConfigureEvent(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept {
  auto* main = static_cast<GtkMainWindow*>(self);
  if (main->fullscreen_.active()) {
    main->owner_.PlaceWebView();
  } else {
    main->SyncOuterRectFromFrame();
  }
  return FALSE;
}

}  // namespace tarnwick::gtk
