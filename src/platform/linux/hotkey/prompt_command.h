// The prompt on request: `tarnwick --prompt` asks the running copy over the
// session bus, for desktops whose own keyboard settings bind Ctrl+F1 to a
// command (GNOME before its GlobalShortcuts portal, and any other).
//
// The running program owns its application id (the AppStream id, say
// org.example.game) as its bus name and serves one method at the id's path
// (/org/example/game), Prompt.Open of the id's interface, which
// takes nothing and answers at once; each call is a press of the hotkey,
// reported with `onRequest`. A second copy waits in the bus's queue for the
// name and takes it over when the first ends, as it would the hotkey. The
// name and the object go with the object.
//
// `tarnwick --prompt` calls that method without letting the bus start
// anything: with no copy running there is nobody to answer, and the call
// fails.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>

#include "platform/linux/glib/gobject_ptr.h"

namespace tarnwick::gtk {

class PromptCommandService {
 public:
  explicit PromptCommandService(std::function<void()> onRequest);
  ~PromptCommandService();
  PromptCommandService(const PromptCommandService&) = delete;
  PromptCommandService& operator=(const PromptCommandService&) = delete;

 private:
  static void OnBusAcquired(GDBusConnection* connection, const gchar* name, gpointer self) noexcept;
  static void OnNameLost(GDBusConnection* connection, const gchar* name, gpointer self) noexcept;
  static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar* interface,
                           const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                           gpointer self) noexcept;

  std::function<void()> onRequest_;
  guint ownerId_ = 0;
  GObjectPtr<GDBusConnection> connection_;  // while the object is registered there
  guint registrationId_ = 0;
};

// Asks the running copy on this session bus to open its prompt: true when a
// copy took the request.
bool AskRunningCopyForPrompt();

}  // namespace tarnwick::gtk
