#include "platform/linux/hotkey/portal_shortcut.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/hotkey/virtual_keys.h"
#include "platform/platform.h"
#include "version.h"

namespace tarnwick::gtk {
namespace {

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
constexpr char kRegistryInterface[] = "org.freedesktop.host.portal.Registry";
constexpr char kCreateToken[] = "tarnwick_session";
constexpr char kBindToken[] = "tarnwick_bind";
constexpr char kSessionToken[] = "tarnwick";
constexpr char kShortcutId[] = "address-prompt";
constexpr guint32 kResponseSuccess = 0;

// What the desktop shows beside the shortcut in its settings and in the
// question it may ask the player.
const char* Description(MessageLanguage language) {
  return language == MessageLanguage::kChinese ? "输入游戏网页地址" : "Type the game's address";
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
  std::unique_ptr<PortalShortcut> shortcut(
      new PortalShortcut(std::move(trigger), PlayersLanguage(), std::move(onPress)));
  // A connection of our own: the portal ties an application id to the
  // first call it sees from a connection, and the program's shared one may
  // have spoken to it already.
  g_autofree gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (address == nullptr) return nullptr;
  g_dbus_connection_new_for_address(address,
                                    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                    nullptr, shortcut->cancellable_.get(), &PortalShortcut::OnBus, shortcut.get());
  return shortcut;
}

PortalShortcut::PortalShortcut(std::string trigger, MessageLanguage language, std::function<void()> onPress)
    : trigger_(std::move(trigger)),
      language_(language),
      onPress_(std::move(onPress)),
      cancellable_(GObjectPtr<GCancellable>::Adopt(g_cancellable_new())) {}

PortalShortcut::~PortalShortcut() {
  g_cancellable_cancel(cancellable_.get());
  GiveUp();
}

void PortalShortcut::OnBus(GObject*, GAsyncResult* result, gpointer self) noexcept {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
  const bool cancelled = Cancelled(error);
  if (cancelled) g_clear_error(&error);
  DebugFailure("the session bus for the desktop's shortcuts", &error);
  if (cancelled || bus == nullptr) return;
  auto* shortcut = static_cast<PortalShortcut*>(self);
  shortcut->bus_ = GObjectPtr<GDBusConnection>::Adopt(bus);
  shortcut->Register();
}

// --- 0. The application id -----------------------------------------------

void PortalShortcut::Register() {
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_dbus_connection_call(bus_.get(), kPortalName, kPortalPath, kRegistryInterface, "Register",
                         g_variant_new("(sa{sv})", TARNWICK_APP_ID, &options), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         cancellable_.get(), &PortalShortcut::OnRegistered, this);
}

void PortalShortcut::OnRegistered(GObject* source, GAsyncResult* result, gpointer self) noexcept {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply != nullptr) g_variant_unref(reply);
  const bool cancelled = Cancelled(error);
  if (cancelled) g_clear_error(&error);
  // Any other error: a portal without the registry (older than 1.19.3),
  // or none at all, which CreateSession finds out.
  DebugFailure("Registry.Register", &error);
  if (!cancelled) static_cast<PortalShortcut*>(self)->CreateSession();
}

// --- 1. The session ------------------------------------------------------

void PortalShortcut::CreateSession() {
  // Presses count from the moment the desktop may send them, which on some
  // desktops is as soon as the session is made.
  activatedSubscription_ = g_dbus_connection_signal_subscribe(bus_.get(), kPortalName, kShortcutsInterface, "Activated",
                                                              kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &PortalShortcut::OnActivated, this, nullptr);
  responseSubscription_ = SubscribeResponse(kCreateToken, &PortalShortcut::OnSessionCreated);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(kCreateToken));
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(kSessionToken));
  g_variant_builder_add(&options, "{sv}", "shortcuts", Shortcuts());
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
  GVariant* shortcuts = g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
  g_variant_unref(results);
  const bool listed = shortcuts != nullptr && Lists(shortcuts);
  const bool withKey = shortcuts != nullptr && ListsWithKey(shortcuts);
  if (shortcuts != nullptr) g_variant_unref(shortcuts);
  if (response != kResponseSuccess || !g_variant_is_object_path(shortcut->sessionHandle_.c_str())) {
    g_debug("GlobalShortcuts.CreateSession: response %u, session handle \"%s\"", response,
            shortcut->sessionHandle_.c_str());
    shortcut->GiveUp();
    return;
  }
  // Bound with the session: asking again would only send the player to
  // the desktop's settings.
  if (listed) {
    if (!withKey) shortcut->TellUnbound();
    return;
  }
  shortcut->BindShortcut();
}

// --- 2. The shortcut -----------------------------------------------------

void PortalShortcut::BindShortcut() {
  responseSubscription_ = SubscribeResponse(kBindToken, &PortalShortcut::OnShortcutBound);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(kBindToken));
  CallPortal(kShortcutsInterface, "BindShortcuts",
             g_variant_new("(o@a(sa{sv})sa{sv})", sessionHandle_.c_str(), Shortcuts(), "", &options));
}

void PortalShortcut::OnShortcutBound(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                     GVariant* parameters, gpointer self) noexcept {
  auto* shortcut = static_cast<PortalShortcut*>(self);
  shortcut->Unsubscribe(shortcut->responseSubscription_);
  guint32 response = 1;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  GVariant* shortcuts = g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
  g_variant_unref(results);
  const bool withKey = shortcuts != nullptr && ListsWithKey(shortcuts);
  if (shortcuts != nullptr) g_variant_unref(shortcuts);
  // The player said no, or the desktop could not bind it: no portal presses.
  if (response != kResponseSuccess) {
    g_debug("GlobalShortcuts.BindShortcuts: response %u", response);
    shortcut->GiveUp();
    return;
  }
  // Answered yes, but with no key: as good as no.
  if (!withKey) shortcut->TellUnbound();
}

// --- The shortcut's list -------------------------------------------------

GVariant* PortalShortcut::Shortcuts() const {
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(Description(language_)));
  g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string(trigger_.c_str()));
  GVariantBuilder shortcuts;
  g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
  g_variant_builder_add(&shortcuts, "(sa{sv})", kShortcutId, &properties);
  return g_variant_builder_end(&shortcuts);
}

namespace {

// Our shortcut's entry in a list of shortcuts, or null.
GVariant* OurEntry(GVariant* shortcuts) {
  GVariantIter iter;
  g_variant_iter_init(&iter, shortcuts);
  const gchar* id = nullptr;
  GVariant* properties = nullptr;
  while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
    if (std::string_view(id) == kShortcutId) return properties;
    g_variant_unref(properties);
  }
  return nullptr;
}

}  // namespace

bool PortalShortcut::Lists(GVariant* shortcuts) {
  GVariant* entry = OurEntry(shortcuts);
  if (entry != nullptr) g_variant_unref(entry);
  return entry != nullptr;
}

bool PortalShortcut::ListsWithKey(GVariant* shortcuts) {
  GVariant* entry = OurEntry(shortcuts);
  if (entry == nullptr) return false;
  const gchar* trigger = nullptr;
  const bool withKey = g_variant_lookup(entry, "trigger_description", "&s", &trigger) && *trigger != '\0';
  g_variant_unref(entry);
  return withKey;
}

void PortalShortcut::TellUnbound() {
  if (toldUnbound_) return;
  toldUnbound_ = true;
  TellShortcutUnbound(language_);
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
