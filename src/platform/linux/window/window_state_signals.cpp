#include "platform/linux/window/window_state_signals.h"

namespace tarnwick::gtk {

WindowStateSignals::WindowStateSignals(GtkWindow* window, Handlers handlers)
    : window_(window), handlers_(std::move(handlers)) {
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&WindowStateSignals::OnWindowStateEvent), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(&WindowStateSignals::OnActiveChanged), this);
}

WindowStateSignals::~WindowStateSignals() { g_signal_handlers_disconnect_by_data(window_, this); }

gboolean WindowStateSignals::OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event, gpointer self) noexcept {
  auto* signals = static_cast<WindowStateSignals*>(self);
  const bool iconic = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  const bool zoomed = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  const bool fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (iconic == signals->iconic_ && zoomed == signals->zoomed_ && fullscreen == signals->fullscreen_) return FALSE;
  signals->iconic_ = iconic;
  signals->zoomed_ = zoomed;
  signals->fullscreen_ = fullscreen;
  signals->handlers_.stateChanged();
  return FALSE;
}

void WindowStateSignals::OnActiveChanged(GObject*, GParamSpec*, gpointer self) noexcept {
  auto* signals = static_cast<WindowStateSignals*>(self);
  const bool active = gtk_window_is_active(signals->window_) != FALSE;
  if (active == signals->active_) return;
  signals->active_ = active;
  signals->handlers_.activeChanged(active);
}

void WindowStateSignals::ActivateIconic() {
  if (active_) return;
  active_ = true;
  handlers_.activeChanged(true);
}

}  // namespace tarnwick::gtk
