// GameView's browser on Linux: a WebKitWebView, with the browser settings
// and the notifications the program relies on.
//
// The view runs in a web context of its own whose website data manager keeps
// cookies (SQLite), local storage and the cache in this copy's web data
// folders (web_data_folders.h: the user's $XDG_DATA_HOME/tarnwick and
// $XDG_CACHE_HOME/tarnwick for the first copy), so that a game's login
// survives a restart.
//
// Signals it listens to, and what becomes of them:
// - notify::title: every title the view reports goes to the program (WebKit
//   does not report a title again when it is set to the same text);
// - decide-policy (navigation actions), load-changed (committed, finished)
//   and mouse-target-changed: the navigation and status-text notifications;
// - script-dialog, print, authenticate and permission-request: while the
//   view is silent they are answered without showing anything (alert closes,
//   confirm and prompt are declined, a page that asks before it is left is
//   left, printing does not start, authentication is cancelled, permissions
//   are denied);
// - create: a page's new window opens in a separate WebKitPopup, never in
//   the view itself, and only when the program allows it; its page's
//   dialogs, printing, authentication and permissions are answered as the
//   view's own;
//
// A web process that dies is dealt with by CrashRecovery, every download
// of the view's context is cancelled as it starts, and a drop never
// replaces the page (DropGuard).
//
// Texts cross into the program as GBK.
#pragma once

#include <webkit2/webkit2.h>

#include <list>
#include <memory>
#include <optional>

#include "platform/linux/glib/gobject_ptr.h"
#include "platform/linux/webview/crash_recovery.h"
#include "platform/linux/webview/drop_guard.h"
#include "platform/linux/webview/web_data_folders.h"
#include "platform/linux/webview/webkit_popup.h"
#include "platform/platform.h"

namespace tarnwick::gtk {

class WebKitView {
 public:
  // `softwareRendering` turns WebKit's hardware acceleration off: with a
  // software GL renderer its compositing costs several times the CPU of
  // painting without it.
  // The view keeps its web data in `folders`, which outlive it.
  WebKitView(const WebDataFolders& folders, bool softwareRendering);
  ~WebKitView();
  WebKitView(const WebKitView&) = delete;
  WebKitView& operator=(const WebKitView&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
  void SetEventSink(BrowserViewEvents* events) { events_ = events; }

  void SetSilent(bool silent) { silent_ = silent; }
  // The text size, 0 smallest to 4 largest; 2, medium, is the page's own.
  void SetTextSize(int size);
  void Navigate(const Text& address);
  Text LocationUrl() const;
  Text LocationName() const;

 private:
  WebKitWebView* view() const { return view_.get(); }

  static void OnTitleChanged(GObject*, GParamSpec*, gpointer self) noexcept;
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) noexcept;
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept;
  static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) noexcept;
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) noexcept;
  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer self) noexcept;
  static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self) noexcept;
  static gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer self) noexcept;
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self) noexcept;

  void ClosePopup(WebKitPopup* popup);
  // Dialogs, printing, authentication and permissions of `view`'s page are
  // answered as this view's silence says.
  void AnswerWithoutDialogs(WebKitWebView* view);

  GObjectPtr<WebKitWebsiteDataManager> dataManager_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitWebView> view_;
  std::optional<CrashRecovery> crashRecovery_;
  std::optional<DropGuard> dropGuard_;
  std::list<std::unique_ptr<WebKitPopup>> popups_;
  BrowserViewEvents* events_ = nullptr;
  bool silent_ = false;
};

}  // namespace tarnwick::gtk
