/*
 * Service and caller build the bus name, object path and interface from the same id, so the two
 * ends always match. Owning the name leads to OnBusAcquired, which exports the object; a call to
 * it reaches OnMethodCall, which replies and then runs the stored callback. GDBus delivers these
 * callbacks through the main context of the constructing thread, so requests are served only while
 * that context runs.
 */
#include "platform/linux/hotkey/prompt_command.h"

#include <string>

#include "platform/linux/glib/failure_log.h"
#include "version.h"

namespace tarnwick::gtk {
namespace {

// The program's names on the bus all come from its application id.
constexpr char kBusName[] = TARNWICK_APP_ID;
constexpr char kInterface[] = TARNWICK_APP_ID ".Prompt";

// The id as an object path: "org.example.game" is "/org/example/game"; a
// character that a path cannot hold becomes '_'.
std::string ObjectPath() {
  // The leading slash goes in before the loop, which keeps slashes: "org.my-app.game2" becomes
  // "/org/my_app/game2".
  std::string path = std::string("/") + kBusName;
  for (char& c : path) {
    if (c == '.')
      c = '/';
    else if (!g_ascii_isalnum(c) && c != '/')
      c = '_';
  }
  return path;
}

std::string Introspection() {
  return std::string("<node><interface name='") + kInterface + "'><method name='Open'/></interface></node>";
}

// A running copy answers at once; one that cannot within this time is as
// good as none.
constexpr int kCallTimeoutMilliseconds = 10'000;

}  // namespace

PromptCommandService::PromptCommandService(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
  // The callbacks get `this` as a bare pointer, so the object must stay at one address until the
  // destructor gives the name up.
  ownerId_ =
      g_bus_own_name(G_BUS_TYPE_SESSION, kBusName, G_BUS_NAME_OWNER_FLAGS_NONE, &PromptCommandService::OnBusAcquired,
                     nullptr, &PromptCommandService::OnNameLost, this, nullptr);
}

PromptCommandService::~PromptCommandService() {
  // A nonzero id implies that connection_ is set, since OnBusAcquired stores the connection only
  // after a successful registration.
  if (registrationId_ != 0) g_dbus_connection_unregister_object(connection_.get(), registrationId_);
  g_bus_unown_name(ownerId_);
}

// GDBus calls this before it requests the name, so the object is already there when a caller can
// first reach it by that name.
void PromptCommandService::OnBusAcquired(GDBusConnection* connection, const gchar*, gpointer self) noexcept {
  auto* service = static_cast<PromptCommandService*>(self);
  static const GDBusInterfaceVTable vtable = {&PromptCommandService::OnMethodCall, nullptr, nullptr, {}};
  g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(Introspection().c_str(), nullptr);
  GError* error = nullptr;
  service->registrationId_ = g_dbus_connection_register_object(connection, ObjectPath().c_str(), node->interfaces[0],
                                                               &vtable, self, nullptr, &error);
  DebugFailure("g_dbus_connection_register_object", &error);
  if (service->registrationId_ != 0) service->connection_ = GObjectPtr<GDBusConnection>::Share(connection);
}

void PromptCommandService::OnNameLost(GDBusConnection* connection, const gchar* name, gpointer) noexcept {
  g_debug(connection == nullptr ? "%s: no session bus" : "%s: the session bus gave the name to another", name);
}

void PromptCommandService::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                        GVariant*, GDBusMethodInvocation* invocation, gpointer self) noexcept {
  // The only method is Open: GDBus refuses any other against the interface.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // The reply is queued before this runs, so the caller does not wait for the callback to finish.
  static_cast<PromptCommandService*>(self)->onRequest_();
}

bool AskRunningCopyForPrompt() {
  GError* error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  DebugFailure("g_bus_get_sync", &error);
  if (bus == nullptr) return false;
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_sync(bus, kBusName, ObjectPath().c_str(), kInterface, "Open", nullptr, G_VARIANT_TYPE_UNIT,
                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMilliseconds, nullptr, &error);
  DebugFailure("Prompt.Open", &error);
  // The reply is null when nobody owns the name, the time runs out or the call fails otherwise.
  return reply != nullptr;
}

}  // namespace tarnwick::gtk
