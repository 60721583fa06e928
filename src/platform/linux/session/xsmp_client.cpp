/*
 * Opens a connection to the session manager named by SESSION_MANAGER and turns its Die message, or
 * a break in the connection, into one call of sessionEnds_. Connect registers the callbacks,
 * describes the program to the manager and hands the connection's descriptor to the GLib main
 * loop. From then on OnReadable lets libICE read what has come, and libICE runs the static
 * callbacks from inside that call. OnDie therefore only sets a flag, which OnReadable acts on once
 * libICE has returned, so the connection is not closed under its own reader.
 */
#include "platform/linux/session/xsmp_client.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SM.h>
#include <glib-unix.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::gtk {
namespace {

// libICE ends the process when a connection breaks, unless told otherwise.
void IgnoreBrokenConnection(IceConn) noexcept {}

// readlink writes no terminator, so the string is built from the returned length; a path of more
// than 4095 bytes is cut there.
std::string ProgramPath() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("tarnwick");
}

// The properties a client must give: how to start it again (never: the
// program restores its own window), and who runs it.
void SetProperties(SmcConn connection) {
  // The SmProp structures below hold only pointers into these locals, which must therefore live
  // until SmcSetProperties has returned.
  std::string program = ProgramPath();
  passwd entry{};
  passwd* user = nullptr;
  std::vector<char> buffer(16384);
  // getpwuid_r also returns 0 when the user has no entry, and tells so by a null user; the number
  // then serves as the name, such as "1000".
  const bool known = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &user) == 0 && user != nullptr;
  std::string userId = known ? user->pw_name : std::to_string(::getuid());
  char never = SmRestartNever;
  SmPropValue programValue{static_cast<int>(program.size()), program.data()};
  SmPropValue userValue{static_cast<int>(userId.size()), userId.data()};
  SmPropValue hintValue{1, &never};
  SmProp programProperty{const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &programValue};
  // These two are lists with one value for each argument, so a single value is a command without
  // arguments.
  SmProp restartProperty{const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue};
  SmProp cloneProperty{const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue};
  SmProp userProperty{const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue};
  SmProp hintProperty{const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &hintValue};
  SmProp* properties[] = {&programProperty, &restartProperty, &cloneProperty, &userProperty, &hintProperty};
  SmcSetProperties(connection, static_cast<int>(std::size(properties)), properties);
}

}  // namespace

// The callbacks and the watch keep the raw pointer to the client. It stays valid when the
// unique_ptr is moved, as the object itself stays where it is.
std::unique_ptr<XsmpClient> XsmpClient::Connect(std::function<void()> sessionEnds) {
  const char* manager = std::getenv("SESSION_MANAGER");
  if (manager == nullptr || *manager == '\0') return nullptr;
  // The handler holds for the whole process, and is set before the connection exists so that no
  // break can come too early for it.
  IceSetIOErrorHandler(&IgnoreBrokenConnection);
  std::unique_ptr<XsmpClient> client(new XsmpClient(std::move(sessionEnds)));
  SmcCallbacks callbacks{};
  callbacks.save_yourself.callback = &XsmpClient::OnSaveYourself;
  callbacks.save_yourself.client_data = client.get();
  callbacks.die.callback = &XsmpClient::OnDie;
  callbacks.die.client_data = client.get();
  callbacks.save_complete.callback = &XsmpClient::OnNothingToDo;
  callbacks.save_complete.client_data = client.get();
  callbacks.shutdown_cancelled.callback = &XsmpClient::OnNothingToDo;
  callbacks.shutdown_cancelled.client_data = client.get();
  char* clientId = nullptr;
  char error[256] = {};
  client->connection_ = SmcOpenConnection(
      nullptr, client.get(), SmProtoMajor, SmProtoMinor,
      SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask, &callbacks,
      nullptr, &clientId, sizeof error, error);
  std::free(clientId);
  if (client->connection_ == nullptr) {
    g_debug("SmcOpenConnection: %s", error);
    return nullptr;
  }
  SetProperties(client->connection_);
  const int fd = IceConnectionNumber(SmcGetIceConnection(client->connection_));
  client->watch_.reset(g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                     &XsmpClient::OnReadable, client.get()));
  return client;
}

XsmpClient::~XsmpClient() { Disconnect(); }

// The watch goes first, so that the main loop never polls a closed descriptor.
void XsmpClient::Disconnect() {
  watch_.reset();
  if (connection_ != nullptr) SmcCloseConnection(std::exchange(connection_, nullptr), 0, nullptr);
}

gboolean XsmpClient::OnReadable(gint, GIOCondition, gpointer self) noexcept {
  auto* client = static_cast<XsmpClient*>(self);
  const bool broken =
      IceProcessMessages(SmcGetIceConnection(client->connection_), nullptr, nullptr) == IceProcessMessagesIOError;
  if (!broken && !client->dieReceived_) return G_SOURCE_CONTINUE;
  // The manager has told the program to end, or is gone: nothing more comes
  // from it. A broken connection is only dropped, since writing to it now
  // would end the process (SIGPIPE) before the window is saved.
  client->watch_.Finished();
  // With the member null, Disconnect finds nothing left to close. After a Die the connection stays
  // open until sessionEnds_ returns, so the manager does not see the client leave before its work
  // is done.
  SmcConn connection = std::exchange(client->connection_, nullptr);
  client->sessionEnds_();
  if (!broken) SmcCloseConnection(connection, 0, nullptr);
  return G_SOURCE_REMOVE;
}

// The manager waits for this answer from its clients before it goes on.
void XsmpClient::OnSaveYourself(SmcConn connection, SmPointer, int, Bool, int, Bool) noexcept {
  // The window is saved when the session really ends, as at a close.
  SmcSaveYourselfDone(connection, True);
}

void XsmpClient::OnDie(SmcConn, SmPointer self) noexcept { static_cast<XsmpClient*>(self)->dieReceived_ = true; }

void XsmpClient::OnNothingToDo(SmcConn, SmPointer) noexcept {}

}  // namespace tarnwick::gtk
