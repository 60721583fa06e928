// What the game view does when its web process dies (a crash, memory run
// out, the process killed): it loads the page again, as CrashBackoff says.
// A page that keeps killing its web process is reloaded later each time and
// then not at all: the view shows a plain page of its own saying that the
// game stopped, and the game loads again only when the player asks: the
// page's button or the view's reload (F5), which go back to the game's address
// (the stopped page stands in for it, as an error page does), or a new
// address.
//
// A load that dies before its page arrives is loaded again from its address
// in the same way. A web process that the program ends itself (hung_page.h)
// is none of this: what comes next is loaded already.
//
// It listens to the view's web-process-terminated, and to load-changed so
// that a load that someone else starts while a reload waits replaces the
// reload, and to know whether the latest load's page arrived.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "platform/linux/glib/glib_source.h"
#include "platform/linux/webview/crash_backoff.h"

namespace tarnwick::gtk {

class CrashRecovery {
 public:
  explicit CrashRecovery(WebKitWebView* view);
  ~CrashRecovery();
  CrashRecovery(const CrashRecovery&) = delete;
  CrashRecovery& operator=(const CrashRecovery&) = delete;

 private:
  static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept;
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept;
  static gboolean OnReloadDue(gpointer self) noexcept;

  void LoadAgain();
  void CancelPendingReload();
  void ShowStoppedPage();

  WebKitWebView* view_;
  CrashBackoff backoff_;
  GlibSource pendingReload_;
  bool committed_ = false;                     // the latest load's page has arrived
  std::optional<std::string> unshownAddress_;  // the address of a load that died before that
};

}  // namespace tarnwick::gtk
