// Failures the program goes on without, told to whoever asks. The program's
// own rule for each stays as it is (a default, the other road, nothing at
// all); beside it a g_debug line under the program's log domain, "tarnwick"
// (G_LOG_DOMAIN, set by the build), says what the failing call said. GLib
// keeps these lines quiet unless G_MESSAGES_DEBUG names the domain:
//   G_MESSAGES_DEBUG=tarnwick tarnwick
// shows them on standard error, so that a hotkey that does nothing or a
// setting that was not kept leaves something to read.
#pragma once

#include <glib.h>

#ifndef G_LOG_DOMAIN
#error "the build defines G_LOG_DOMAIN for the Linux backend"
#endif

#include <cerrno>

namespace tarnwick::gtk {

// Tells `call` and the message of `*error`, if there is one, and clears it.
inline void DebugFailure(const char* call, GError** error) {
  if (*error == nullptr) return;
  g_debug("%s: %s", call, (*error)->message);
  g_clear_error(error);
}

// Tells `call` on `what` (a path, a name) and errno's words for `number`.
inline void DebugErrno(const char* call, const char* what, int number) {
  g_debug("%s %s: %s", call, what, g_strerror(number));
}

}  // namespace tarnwick::gtk
