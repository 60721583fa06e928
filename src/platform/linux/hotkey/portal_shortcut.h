// PortalShortcut: the hotkey through the desktop's GlobalShortcuts portal.
//
// The program draws through GDK's X11 backend, so on a Wayland desktop it
// talks to XWayland, whose key grab sees keys only while an X window has the
// focus: pressed in a native Wayland program, Ctrl+F1 would never reach us.
// In a Wayland session the compositor's own shortcuts are asked instead,
// through the portal org.freedesktop.portal.GlobalShortcuts on the session
// bus (GDBus, asynchronous throughout, on a connection of our own so that
// our calls are the first the portal sees from it):
//
//   0. where the portal has the host registry
//      (org.freedesktop.host.portal.Registry, for programs that are not in
//      a sandbox), Register with the desktop file's id, which newer portals
//      require before a GlobalShortcuts session; a portal without it
//      answers with an error, and we go on;
//   1. CreateSession, with our shortcut named in its options as well (under
//      `shortcuts`, as BindShortcuts takes them): its preferred trigger
//      ("CTRL+F1", from the registration's flags and key) and a description
//      in the player's language. Some desktops (KDE Plasma 5.27 to 6.3)
//      bind only what is named there, and their answer, the Response
//      signal of the request object named by our handle token, lists it;
//   2. BindShortcuts with the same shortcut, unless that answer listed it:
//      KDE Plasma 5.27 ignores the list given here and would open its
//      shortcut settings instead. The desktop may ask the player first, and
//      its Response says whether the shortcut is bound;
//   3. from then on each Activated signal of our session and shortcut,
//      sent by the portal itself, is one press, reported with `onPress`.
//
// Bound means a key: an answer that lists no shortcut of ours, or ours
// without a trigger description (the key is another's, as KWin's own
// Ctrl+F1), leaves the player without the hotkey outside our window, and
// we say once on standard error what to do. The session stays, since the
// player may still give it a key in the desktop's settings.
//
// Each Response is subscribed before its call is made, so no answer is
// missed. No portal, a portal without GlobalShortcuts, an error or a
// refusal leave the object idle, and the program goes on without it. The
// session is closed, the subscriptions are dropped and calls still under
// way are cancelled with the object.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/linux/glib/gobject_ptr.h"
#include "platform/linux/process/command_line.h"

namespace tarnwick::gtk {

class PortalShortcut {
 public:
  // Whether this is a Wayland session: WAYLAND_DISPLAY is set, or
  // XDG_SESSION_TYPE says "wayland".
  static bool InWaylandSession();

  // Asks the portal for the hotkey of the kMod* flags of platform.h and a
  // virtual-key code; nothing when the key has no name in the portal's
  // trigger syntax.
  static std::unique_ptr<PortalShortcut> Request(unsigned flags, unsigned virtualKey, std::function<void()> onPress);
  ~PortalShortcut();
  PortalShortcut(const PortalShortcut&) = delete;
  PortalShortcut& operator=(const PortalShortcut&) = delete;

 private:
  PortalShortcut(std::string trigger, MessageLanguage language, std::function<void()> onPress);

  // The steps, in the order in which they follow each other.
  static void OnBus(GObject* source, GAsyncResult* result, gpointer self) noexcept;
  void Register();
  static void OnRegistered(GObject* source, GAsyncResult* result, gpointer self) noexcept;
  void CreateSession();
  static void OnSessionCreated(GDBusConnection* connection, const gchar* sender, const gchar* path,
                               const gchar* interface, const gchar* signal, GVariant* parameters,
                               gpointer self) noexcept;
  void BindShortcut();
  static void OnShortcutBound(GDBusConnection* connection, const gchar* sender, const gchar* path,
                              const gchar* interface, const gchar* signal, GVariant* parameters,
                              gpointer self) noexcept;
  static void OnActivated(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                          const gchar* signal, GVariant* parameters, gpointer self) noexcept;

  // Our shortcut as BindShortcuts and CreateSession's `shortcuts` take it.
  GVariant* Shortcuts() const;
  // Whether a list of shortcuts (a(sa{sv})) names ours, and whether with a key.
  static bool Lists(GVariant* shortcuts);
  static bool ListsWithKey(GVariant* shortcuts);
  // Says once that the desktop gave our shortcut no key.
  void TellUnbound();

  // Calls a method of the portal; a call that fails (no portal, no such
  // interface) gives up.
  void CallPortal(const char* interface, const char* method, GVariant* parameters);
  static void OnCallAnswered(GObject* source, GAsyncResult* result, gpointer self) noexcept;
  // Subscribes `handler` to the Response of the request named `token`.
  guint SubscribeResponse(const char* token, GDBusSignalCallback handler);
  // Drops every subscription and closes the session: the portal is done with.
  void GiveUp();
  void Unsubscribe(guint& subscription);

  std::string trigger_;
  MessageLanguage language_;
  std::function<void()> onPress_;
  bool toldUnbound_ = false;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GDBusConnection> bus_;
  std::string sessionHandle_;
  // The portal's method last called, for the debug line when it fails.
  const char* calling_ = "";
  guint responseSubscription_ = 0;
  guint activatedSubscription_ = 0;
};

}  // namespace tarnwick::gtk
