// The program as a client of the X session manager (XSMP over ICE).
//
// Where the session names a session manager (SESSION_MANAGER), the program
// registers with it, so that the end of the session reaches it: the manager
// asks its clients to save (SaveYourself, answered at once: the program
// keeps nothing for the manager to restart it with, and asks never to be
// restarted), then tells them to end (Die). The manager may also simply go
// away, which shows as the ICE connection breaking. Either way the program
// is told once that the session ends. The connection is read in the main
// loop; libICE's own reaction to a broken connection, ending the process,
// is turned off.
#pragma once

#include <X11/SM/SMlib.h>
#include <glib.h>

#include <functional>
#include <memory>

#include "platform/linux/glib/glib_source.h"

namespace tarnwick::gtk {

class XsmpClient {
 public:
  // Registers with the session's manager; nothing when the session has none
  // or it cannot be reached.
  static std::unique_ptr<XsmpClient> Connect(std::function<void()> sessionEnds);
  ~XsmpClient();
  XsmpClient(const XsmpClient&) = delete;
  XsmpClient& operator=(const XsmpClient&) = delete;

 private:
  explicit XsmpClient(std::function<void()> sessionEnds) : sessionEnds_(std::move(sessionEnds)) {}
  void Disconnect();
  static gboolean OnReadable(gint fd, GIOCondition condition, gpointer self) noexcept;
  static void OnSaveYourself(SmcConn connection, SmPointer self, int, Bool, int, Bool) noexcept;
  static void OnDie(SmcConn connection, SmPointer self) noexcept;
  static void OnNothingToDo(SmcConn connection, SmPointer self) noexcept;

  std::function<void()> sessionEnds_;
  SmcConn connection_ = nullptr;
  GlibSource watch_;
  bool dieReceived_ = false;
};

}  // namespace tarnwick::gtk
