// The main window's state as the window manager reports it.
//
// Iconified, maximised and fullscreen come through window-state-event; activation
// through notify::is-active (GDK's focused flag stays set while the window
// is iconified, so it cannot tell activation). Each change is handed to the
// owner as it comes, and only a change: a repeated report is dropped.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace tarnwick::gtk {

class WindowStateSignals {
 public:
  struct Handlers {
    // The iconified, maximised or fullscreen state changed.
    std::function<void()> stateChanged;
    // The window became active or inactive.
    std::function<void(bool active)> activeChanged;
  };

  // Listens to `window` until destroyed; the window must outlive it.
  WindowStateSignals(GtkWindow* window, Handlers handlers);
  ~WindowStateSignals();
  WindowStateSignals(const WindowStateSignals&) = delete;
  WindowStateSignals& operator=(const WindowStateSignals&) = delete;

  bool iconic() const { return iconic_; }
  bool zoomed() const { return zoomed_; }
  bool fullscreen() const { return fullscreen_; }

  // The window is shown iconic and active, as Windows shows one that is
  // started minimised: X gives an iconic window no focus, so its activation
  // is reported here, and the next change of the focus reports as usual.
  void ActivateIconic();

 private:
  static gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self) noexcept;
  static void OnActiveChanged(GObject*, GParamSpec*, gpointer self) noexcept;

  GtkWindow* window_;
  Handlers handlers_;
  bool iconic_ = false;
  bool zoomed_ = false;
  bool fullscreen_ = false;
  bool active_ = false;
};

}  // namespace tarnwick::gtk
