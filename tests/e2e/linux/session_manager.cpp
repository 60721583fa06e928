// session_manager: the smallest X session manager (XSMP over ICE), for the
// tests of what the program does when the session ends.
//
// It listens for clients and prints, one line each:
//   SESSION_MANAGER=<address>   once it listens (give it to the client)
//   registered                  a client has registered
//   closed                      a client has closed its connection
// and reads commands on its standard input:
//   die    tells every client to end (Die), as at log-off
//   quit   goes away at once, its connections breaking
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SmsConn> clients;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

Status OnRegisterClient(SmsConn connection, SmPointer, char*) {
  char* id = SmsGenerateClientID(connection);
  const Status status = SmsRegisterClientReply(connection, id);
  std::free(id);
  clients.push_back(connection);
  Say("registered");
  return status;
}

void OnSaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void OnInteractRequest(SmsConn connection, SmPointer, int) { SmsInteract(connection); }
void OnInteractDone(SmsConn, SmPointer, Bool) {}
void OnSaveYourselfPhase2Request(SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }
void OnSaveYourselfDone(SmsConn, SmPointer, Bool) {}

void OnCloseConnection(SmsConn connection, SmPointer, int count, char** reasons) {
  SmFreeReasons(count, reasons);
  std::erase(clients, connection);
  IceConn ice = SmsGetIceConnection(connection);
  SmsCleanUp(connection);
  IceSetShutdownNegotiation(ice, False);
  IceCloseConnection(ice);
  Say("closed");
}

void OnSetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
  for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
  std::free(properties);
}

void OnDeleteProperties(SmsConn, SmPointer, int count, char** names) {
  for (int i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
}

void OnGetProperties(SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }

Status OnNewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
          SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
          SmsGetPropertiesProcMask;
  std::memset(callbacks, 0, sizeof *callbacks);
  callbacks->register_client.callback = OnRegisterClient;
  callbacks->interact_request.callback = OnInteractRequest;
  callbacks->interact_done.callback = OnInteractDone;
  callbacks->save_yourself_request.callback = OnSaveYourselfRequest;
  callbacks->save_yourself_phase2_request.callback = OnSaveYourselfPhase2Request;
  callbacks->save_yourself_done.callback = OnSaveYourselfDone;
  callbacks->close_connection.callback = OnCloseConnection;
  callbacks->set_properties.callback = OnSetProperties;
  callbacks->delete_properties.callback = OnDeleteProperties;
  callbacks->get_properties.callback = OnGetProperties;
  return 1;
}

// Every client is let in: the test's own machine.
Bool AcceptAnyHost(char*) { return True; }

void IgnoreBrokenConnection(IceConn) {}

}  // namespace

int main() {
  char error[256] = {};
  IceSetIOErrorHandler(IgnoreBrokenConnection);
  if (!SmsInitialize("tarnwick-tests", "1", OnNewClient, nullptr, AcceptAnyHost, sizeof error, error)) {
    std::fprintf(stderr, "SmsInitialize: %s\n", error);
    return 1;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
    std::fprintf(stderr, "IceListenForConnections: %s\n", error);
    return 1;
  }
  // Clients are pointed at the local sockets only, not at the network.
  std::vector<IceListenObj> local;
  for (int i = 0; i < count; ++i) {
    IceSetHostBasedAuthProc(listeners[i], AcceptAnyHost);
    char* id = IceGetListenConnectionString(listeners[i]);
    if (std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0) local.push_back(listeners[i]);
    std::free(id);
  }
  char* address = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
  std::printf("SESSION_MANAGER=%s\n", address);
  std::fflush(stdout);
  std::free(address);

  std::vector<IceConn> connections;
  std::string input;
  for (;;) {
    std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}};
    for (int i = 0; i < count; ++i) fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    for (IceConn connection : connections) fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents != 0) {
      char buffer[256];
      const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0) return 0;
      input.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
        const std::string command = input.substr(0, end);
        if (command == "die") {
          for (SmsConn client : clients) SmsDie(client);
        } else if (command == "quit") {
          ::_exit(0);
        }
      }
    }
    for (int i = 0; i < count; ++i) {
      if (fds[1 + i].revents == 0) continue;
      IceAcceptStatus status;
      if (IceConn connection = IceAcceptConnection(listeners[i], &status)) connections.push_back(connection);
    }
    std::vector<IceConn> open;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      IceConn connection = connections[i];
      if (fds[1 + count + i].revents != 0 &&
          IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
        continue;
      }
      if (IceConnectionStatus(connection) != IceConnectRejected) open.push_back(connection);
    }
    connections = open;
  }
}
