#include "platform/linux/webview/crash_recovery.h"

namespace tarnwick::gtk {
namespace {

// The stopped page: the game stopped; the button, F5 or a new address loads
// it again.
constexpr char kStoppedPage[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>游戏已停止</title></head>
<body style="margin:0;height:100vh;display:flex;flex-direction:column;align-items:center;justify-content:center;font:16px sans-serif;background:#fff;color:#333">
<p>游戏网页接连意外退出，已停止自动重新载入。</p>
<button style="font:inherit;padding:12px 48px" onclick="location.reload()">重新载入游戏</button>
<p>也可以按 F5 重新载入，或按 Ctrl+F1 输入新的地址。</p>
</body></html>
)html";

}  // namespace

CrashRecovery::CrashRecovery(WebKitWebView* view) : view_(view) {
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&CrashRecovery::OnWebProcessTerminated), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&CrashRecovery::OnLoadChanged), this);
}

CrashRecovery::~CrashRecovery() {
  CancelPendingReload();
  g_signal_handlers_disconnect_by_data(view_, this);
}

void CrashRecovery::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                           gpointer self) noexcept {
  // The program ended it to leave a hung page, and loads what comes next.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  auto* me = static_cast<CrashRecovery*>(self);
  me->CancelPendingReload();
  // The view forgets the address of a load that had no page yet once its
  // process is gone, so it is kept here for the reload.
  const gchar* address = webkit_web_view_get_uri(me->view_);
  me->unshownAddress_ = me->committed_ || address == nullptr ? std::nullopt : std::optional<std::string>(address);
  const CrashResponse response = me->backoff_.OnCrash(g_get_monotonic_time() / 1000);
  if (!response.reload) {
    me->ShowStoppedPage();
  } else if (response.delayMs == 0) {
    me->LoadAgain();
  } else {
    me->pendingReload_.reset(g_timeout_add(static_cast<guint>(response.delayMs), &CrashRecovery::OnReloadDue, me));
  }
}

void CrashRecovery::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
  auto* me = static_cast<CrashRecovery*>(self);
  if (event == WEBKIT_LOAD_STARTED) {
    me->CancelPendingReload();
    me->committed_ = false;
  }
  if (event == WEBKIT_LOAD_COMMITTED) me->committed_ = true;
}

gboolean CrashRecovery::OnReloadDue(gpointer self) noexcept {
  auto* me = static_cast<CrashRecovery*>(self);
  me->pendingReload_.Finished();
  me->LoadAgain();
  return G_SOURCE_REMOVE;
}

void CrashRecovery::LoadAgain() {
  // A reload repeats the page that was shown; a load that died before its
  // page arrived has none to repeat, so its address is asked for again.
  if (unshownAddress_) {
    webkit_web_view_load_uri(view_, unshownAddress_->c_str());
  } else {
    webkit_web_view_reload(view_);
  }
}

void CrashRecovery::CancelPendingReload() { pendingReload_.reset(); }

void CrashRecovery::ShowStoppedPage() {
  // In place of the game's page and at its address, so that a reload, the
  // view's or the page's own, goes back to the game.
  const gchar* game = webkit_web_view_get_uri(view_);
  if (game == nullptr) game = "about:blank";
  webkit_web_view_load_alternate_html(view_, kStoppedPage, game, game);
}

}  // namespace tarnwick::gtk
