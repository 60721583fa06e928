/*
 * Turns ending signals, the session manager's word and a lost X connection into calls of the two
 * handlers given at construction. The constructor installs the three sources and the destructor
 * stops them from reaching the handlers. Xlib's error handler is a plain function, so a file-level
 * pointer leads it to the live object's handlers.
 */
#include "platform/linux/session/session_end_watch.h"

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <unistd.h>

#include <csignal>

namespace tarnwick::gtk {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Xlib's fatal I/O error handler takes no data of its own.
SessionEndWatch::Handlers* displayHandlers = nullptr;

int OnDisplayConnectionLost(Display*) noexcept {
  if (displayHandlers != nullptr) displayHandlers->displayLost();
  ::_exit(0);
}

}  // namespace

struct SessionEndWatch::Signal {
  SessionEndWatch* watch;
  int number;
};

SessionEndWatch::SessionEndWatch(Handlers handlers) : handlers_(std::move(handlers)) {
  for (int number : kEndingSignals) {
    // GLib runs the deleter when the source is destroyed, so each Signal lives as long as its
    // source.
    auto* signal = new Signal{this, number};
    signals_.emplace_back(g_unix_signal_add_full(G_PRIORITY_DEFAULT, number, &SessionEndWatch::OnSignal, signal,
                                                 [](gpointer data) { delete static_cast<Signal*>(data); }));
  }
  displayHandlers = &handlers_;
  XSetIOErrorHandler(&OnDisplayConnectionLost);
  sessionManager_ = XsmpClient::Connect([this] { handlers_.close(); });
}

SessionEndWatch::~SessionEndWatch() {
  sessionManager_.reset();
  // The X error handler stays installed; from here on it only ends the process.
  displayHandlers = nullptr;
  signals_.clear();
}

gboolean SessionEndWatch::OnSignal(gpointer data) noexcept {
  const Signal& signal = *static_cast<Signal*>(data);
  if (!signal.watch->handlers_.close()) {
    // Nothing to save: the signal does what it would have done.
    std::signal(signal.number, SIG_DFL);
    std::raise(signal.number);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace tarnwick::gtk
