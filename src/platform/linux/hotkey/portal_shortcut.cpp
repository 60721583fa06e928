#include "platform/linux/hotkey/portal_shortcut.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/hotkey/virtual_keys.h"
#include "platform/linux/process/command_line.h"
#include "platform/platform.h"

namespace tarnwick::gtk {
namespace {

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
constexpr char kCreateToken[] = "tarnwick_session";
constexpr char kBindToken[] = "tarnwick_bind";
constexpr char kSessionToken[] = "tarnwick";
constexpr char kShortcutId[] = "address-prompt";
constexpr guint32 kResponseSuccess = 0;

// What the desktop shows beside the shortcut in its settings and in the
// question it may ask the player.
const char* Description() {
  return PlayersLanguage() == MessageLanguage::kChinese ? "输入游戏网页地址" : "Type the game's address";
}

// The trigger in the syntax of the freedesktop shortcuts: modifiers and the
// key's keysym name joined by '+', such as "CTRL+F1".
std::string TriggerOf(unsigned flags, unsigned virtualKey) {
  const char* key = XKeysymToString(KeysymOfVirtualKey(virtualKey));
  if (key == nullptr) return {};
  std::string trigger;
  if (flags & kModControl) trigger += "CTRL+";
  if (flags & kModAlt) trigger += "ALT+";
  if (flags & kModShift) trigger += "SHIFT+";
  if (flags & kModWin) trigger += "LOGO+";
  return trigger + key;
}

bool Cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

}  // namespace

bool PortalShortcut::InWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  return (display != nullptr && *display != '\0') ||
         (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

std::unique_ptr<PortalShortcut> PortalShortcut::Request(unsigned flags, unsigned virtualKey,
                                                        std::function<void()> onPress) {
  std::string trigger = TriggerOf(flags, virtualKey);
  if (trigger.empty()) return nullptr;
  std::unique_ptr<PortalShortcut> shortcut(new PortalShortcut(std::move(trigger), std::move(onPress)));
  g_bus_get(G_BUS_TYPE_SESSION, shortcut->cancellable_.get(), &PortalShortcut::OnBus, shortcut.get());
  return shortcut;
}

PortalShortcut::PortalShortcut(std::string trigger, std::function<void()> onPress)
    : trigger_(std::move(trigger)),
      onPress_(std::move(onPress)),
      cancellable_(GObjectPtr<GCancellable>::Adopt(g_cancellable_new())) {}

PortalShortcut::~PortalShortcut() {
  g_cancellable_cancel(cancellable_.get());
  GiveUp();
}

void PortalShortcut::OnBus(GObject*, GAsyncResult* result, gpointer self) noexcept {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  const bool cancelled = Cancelled(error);
  if (cancelled) g_clear_error(&error);
  DebugFailure("the session bus for the desktop's shortcuts", &error);
  if (cancelled || bus == nullptr) return;
  auto* shortcut = static_cast<PortalShortcut*>(self);
  shortcut->bus_ = GObjectPtr<GDBusConnection>::Adopt(bus);
  shortcut->CreateSession();
}

// --- 1. The session ------------------------------------------------------

void PortalShortcut::CreateSession() {
  responseSubscription_ = SubscribeResponse(kCreateToken, &PortalShortcut::OnSessionCreated);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(kCreateToken));
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(kSessionToken));
  CallPortal(kShortcutsInterface, "CreateSession", g_variant_new("(a{sv})", &options));
}

void PortalShortcut::OnSessionCreated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                      GVariant* parameters, gpointer self) noexcept {
  auto* shortcut = static_cast<PortalShortcut*>(self);
  shortcut->Unsubscribe(shortcut->responseSubscription_);
  guint32 response = 1;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  // The handle is a string in the portal's documentation and an object path
  // in some portals: either will do.
  GVariant* handle = g_variant_lookup_value(results, "session_handle", nullptr);
  if (handle != nullptr && (g_variant_is_of_type(handle, G_VARIANT_TYPE_STRING) ||
                            g_variant_is_of_type(handle, G_VARIANT_TYPE_OBJECT_PATH))) {
    shortcut->sessionHandle_ = g_variant_get_string(handle, nullptr);
  }
  if (handle != nullptr) g_variant_unref(handle);
  g_variant_unref(results);
  if (response != kResponseSuccess || !g_variant_is_object_path(shortcut->sessionHandle_.c_str())) {
    g_debug("GlobalShortcuts.CreateSession: response %u, session handle \"%s\"", response,
            shortcut->sessionHandle_.c_str());
    shortcut->GiveUp();
    return;
  }
  shortcut->BindShortcut();
}

// --- 2. The shortcut -----------------------------------------------------

void PortalShortcut::BindShortcut() {
  // Presses count from the moment the desktop may send them.
  activatedSubscription_ = g_dbus_connection_signal_subscribe(bus_.get(), kPortalName, kShortcutsInterface, "Activated",
                                                              kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &PortalShortcut::OnActivated, this, nullptr);
  responseSubscription_ = SubscribeResponse(kBindToken, &PortalShortcut::OnShortcutBound);
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(Description()));
  g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string(trigger_.c_str()));
  GVariantBuilder shortcuts;
  g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
  g_variant_builder_add(&shortcuts, "(sa{sv})", kShortcutId, &properties);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(kBindToken));
  CallPortal(kShortcutsInterface, "BindShortcuts",
             g_variant_new("(oa(sa{sv})sa{sv})", sessionHandle_.c_str(), &shortcuts, "", &options));
}

void PortalShortcut::OnShortcutBound(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                     GVariant* parameters, gpointer self) noexcept {
  auto* shortcut = static_cast<PortalShortcut*>(self);
  shortcut->Unsubscribe(shortcut->responseSubscription_);
  guint32 response = 1;
  g_variant_get(parameters, "(u@a{sv})", &response, nullptr);
  // The player said no, or the desktop could not bind it: no portal presses.
  if (response != kResponseSuccess) {
    g_debug("GlobalShortcuts.BindShortcuts: response %u", response);
    shortcut->GiveUp();
  }
}

// --- 3. The presses ------------------------------------------------------

void PortalShortcut::OnActivated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* parameters, gpointer self) noexcept {
  auto* shortcut = static_cast<PortalShortcut*>(self);
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
  const gchar* session = nullptr;
  const gchar* id = nullptr;
  g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
  if (shortcut->sessionHandle_ == session && std::string_view(id) == kShortcutId) shortcut->onPress_();
}

// --- The portal's calls --------------------------------------------------

void PortalShortcut::CallPortal(const char* interface, const char* method, GVariant* parameters) {
  calling_ = method;
  g_dbus_connection_call(bus_.get(), kPortalName, kPortalPath, interface, method, parameters, G_VARIANT_TYPE("(o)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), &PortalShortcut::OnCallAnswered, this);
}

void PortalShortcut::OnCallAnswered(GObject* source, GAsyncResult* result, gpointer self) noexcept {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply != nullptr) {
    g_variant_unref(reply);
    return;
  }
  if (Cancelled(error)) {
    g_clear_error(&error);
    return;
  }
  auto* shortcut = static_cast<PortalShortcut*>(self);
  DebugFailure(shortcut->calling_, &error);
  shortcut->GiveUp();
}

guint PortalShortcut::SubscribeResponse(const char* token, GDBusSignalCallback handler) {
  // The request's path: the caller's unique name without ':' and with '.'
  // as '_', then the token.
  std::string sender = g_dbus_connection_get_unique_name(bus_.get()) + 1;
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  const std::string path = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  return g_dbus_connection_signal_subscribe(bus_.get(), kPortalName, kRequestInterface, "Response", path.c_str(),
                                            nullptr, G_DBUS_SIGNAL_FLAGS_NONE, handler, this, nullptr);
}

void PortalShortcut::Unsubscribe(guint& subscription) {
  if (subscription != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription);
  subscription = 0;
}

void PortalShortcut::GiveUp() {
  if (!bus_) return;
  Unsubscribe(responseSubscription_);
  Unsubscribe(activatedSubscription_);
  if (!sessionHandle_.empty()) {
    g_dbus_connection_call(bus_.get(), kPortalName, sessionHandle_.c_str(), kSessionInterface, "Close", nullptr,
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    sessionHandle_.clear();
  }
}

}  // namespace tarnwick::gtk
