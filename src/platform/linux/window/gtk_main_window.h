// GtkMainWindow: MainWindow's native top-level window on Linux.
//
// A GtkWindow with the program's caption and icons whose client area is a
// GtkLayout; the units sit in the layout at their rectangles. A GtkLayout
// asks for no size of its own, so the window can be sized freely whatever
// the units' sizes.
//
// Geometry is the outer frame in screen coordinates, as on Windows. Before
// the window is first mapped the window manager is asked for its frame
// extents (x11_window_manager.h), so that an outer rectangle can be turned
// into the frame's position (gtk_window_move places the frame) and the
// client size (gtk_window_resize). The outer rectangle is kept here: Move
// sets it and reports the move and the size change at once, as MoveWindow
// does on Windows; configure events then report what the window manager
// really did, read back from the frame (gdk_window_get_frame_extents). A
// window whose rectangle lies on no monitor is brought onto the nearest one
// when it is first shown, and no window gets smaller than Windows' minimum
// tracking size (window_placement.h).
//
// A page's fullscreen is a state of its own (fullscreen_state.h): the
// window then reports the rectangle and maximised state it had before, and
// GameView's browser fills the fullscreen client area, laid out by the
// platform whenever that area changes.
//
// Signals: delete-event is the close query (a close is never refused, the
// platform then destroys the window), configure-event the frame's new
// rectangle; the state and activation come from WindowStateSignals.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "platform/linux/glib/gobject_ptr.h"
#include "platform/linux/window/fullscreen_state.h"
#include "platform/linux/window/window_state_signals.h"
#include "platform/linux/window/x11_window_manager.h"
#include "platform/platform.h"

namespace tarnwick::gtk {

// What the main window needs of the platform that holds it.
class MainWindowOwner {
 public:
  // Where the window's notifications go; null before the core has set it.
  virtual WindowEvents* windowEvents() const = 0;
  // Destroys the window, as a close that the core allowed asks.
  virtual void DestroyMainWindow() = 0;
  // Lays GameView's browser out again: the page's fullscreen began or ended.
  virtual void PlaceWebView() = 0;

 protected:
  ~MainWindowOwner() = default;
};

class GtkMainWindow {
 public:
  // The window, realized but hidden, at `outer` with `caption`; null when it
  // cannot be had.
  static std::unique_ptr<GtkMainWindow> Create(const Rect& outer, const Text& caption, MainWindowOwner& owner);
  ~GtkMainWindow();
  GtkMainWindow(const GtkMainWindow&) = delete;
  GtkMainWindow& operator=(const GtkMainWindow&) = delete;

  GtkWidget* widget() const { return window_.get(); }
  // The client area, where the units are put.
  GtkLayout* layout() const { return GTK_LAYOUT(layout_); }

  Rect OuterRect() const { return outer_; }
  // Moves and sizes the frame, reporting the move and the size change.
  void Move(const Rect& outer);
  // Moves the frame without resizing it.
  void SetPosition(std::int32_t left, std::int32_t top);
  // What the frame adds to the client area in the normal state.
  Size FrameAllowance() const;
  void SetCaption(const Text& caption);
  void Show(WindowShowing showing);
  bool IsVisible() const;
  bool IsIconic() const { return state_->iconic(); }
  // Maximised; while the page is fullscreen, whether it was before.
  bool IsZoomed() const { return fullscreen_.active() ? fullscreen_.before().zoomed : state_->zoomed(); }
  // The page asks for fullscreen; the window manager is yet to act.
  void PageRequestsFullscreen();
  // The client area while the page is fullscreen; nothing otherwise.
  std::optional<Size> FullscreenClientSize() const;
  // Gets the requests that are waiting out to the X server.
  void Flush();
  // Closes the window as a close request does: the rectangle as it stands
  // now is kept for the save, and the platform destroys the window, which
  // is gone when this returns.
  void Close();

 private:
  explicit GtkMainWindow(MainWindowOwner& owner);
  GtkWindow* window() const { return GTK_WINDOW(window_.get()); }

  void KeepMinimumSize();
  void ApplyOuterRect(const Rect& outer);
  bool SetOuterRect(const Rect& outer);
  bool SyncOuterRectFromFrame();
  void KeepOnSomeMonitor();

  void OnStateChanged();
  void OnActiveChanged(bool active);
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;
  static gboolean OnConfigureEvent(GtkWidget*, GdkEventConfigure*, gpointer self) noexcept;
  static gboolean OnMapEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;
  static gboolean OnUnmapEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;

  MainWindowOwner& owner_;
  GObjectPtr<GtkWidget> window_;
  GtkWidget* layout_ = nullptr;  // held by the window
  std::unique_ptr<WindowStateSignals> state_;
  Rect outer_;
  FrameExtents extents_;
  FullscreenState fullscreen_;
  bool shownInFrame_ = false;  // mapped by the X server, in the window manager's frame
  // The state the window reported last.
  struct ReportedState {
    bool iconic = false;
    bool zoomed = false;
    friend bool operator==(const ReportedState&, const ReportedState&) = default;
  };
  ReportedState reported_;
};

}  // namespace tarnwick::gtk
