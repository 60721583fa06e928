// A page's fullscreen as a window state of its own.
//
// While the page is fullscreen, the main window reports the rectangle and
// the maximised state it had before, so that a close saves those and the
// program's layout keeps them; the window manager's fullscreen frame is
// only where the page is drawn. When fullscreen ends, the window manager
// puts the window back, and the window reports what it really has again.
//
// The order of what happens: the page asks (WebKit's enter-fullscreen), the
// window manager then moves the frame (configure events) and only after
// that reports the new state (window-state-event); leaving goes the same
// way. So the state begins with the page's request, or with the window
// manager's report when nobody asked, and ends with the report that the
// window is out of fullscreen. A report that the window is not fullscreen
// that comes before the window manager has said it is changes nothing.
//
// Free of GTK, so that its sequences can be tested as tables.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace tarnwick::gtk {

class FullscreenState {
 public:
  // What the window reports of itself.
  struct Window {
    Rect outer;
    bool zoomed = false;
    friend bool operator==(const Window&, const Window&) = default;
  };

  // The page asks for fullscreen while the window reports `now`.
  void Requested(const Window& now);
  // The window manager reports the window in or out of fullscreen; `now` is
  // what the window reported last.
  void Reported(bool fullscreen, const Window& now);

  // Whether the window is in the state.
  bool active() const { return before_.has_value(); }
  // What the window reports while in the state: what it was before.
  const Window& before() const { return *before_; }

 private:
  std::optional<Window> before_;
  bool confirmed_ = false;
};

}  // namespace tarnwick::gtk
