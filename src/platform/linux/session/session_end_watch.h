// The end of the player's session, as the Linux program sees it.
//
// At log-off or shut-down nobody closes the window: the session manager
// tells its clients to end, or goes away; the session's processes are sent
// SIGTERM (SIGHUP when their terminal goes, SIGINT for Ctrl+C in one); and
// the X server goes away under them. Each of these is taken as a close, so
// that the window is saved as at a close, once:
// - the session manager's word comes through XsmpClient, in the main loop;
// - the signals are handled in the main loop (g_unix_signal_add), where the
//   window can be closed in full; a signal that comes when there is no window
//   to close ends the process as it would have without this watch;
// - the X server's going is a fatal I/O error of the display connection:
//   only what needs no X server can still run (the save works from the
//   rectangle and state the window reported last), and then the process
//   ends without returning to Xlib, which would end it anyway.
// SIGKILL cannot be caught: then nothing is saved.
#pragma once

#include <glib.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/glib/glib_source.h"
#include "platform/linux/session/xsmp_client.h"

namespace tarnwick::gtk {

class SessionEndWatch {
 public:
  struct Handlers {
    // The session manager or a signal asks the program to end; false when
    // there is no window to close.
    std::function<bool()> close;
    // The X server is gone; what can be saved is saved now.
    std::function<void()> displayLost;
  };

  // Watches from now on; the display must be open. One watch per process.
  explicit SessionEndWatch(Handlers handlers);
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  struct Signal;
  static gboolean OnSignal(gpointer signal) noexcept;

  Handlers handlers_;
  std::vector<GlibSource> signals_;
  std::unique_ptr<XsmpClient> sessionManager_;
};

}  // namespace tarnwick::gtk
