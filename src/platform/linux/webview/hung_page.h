// Leaving a game page that hangs (an endless script loop): a new address or
// a reload ends its web process first, so that the next page arrives at
// once instead of never.
//
// A load is sent to the view as usual (a reload, only once the page is
// found hung). If WebKit already says that the web
// process is unresponsive (is-web-process-responsive), the process is ended
// first. Otherwise a script of nothing is run in the page beside the load:
// a page that answers it, or a load that shows its page, is alive; when
// neither happens within kHungAfterMs, the process is ended and the load
// sent again. The player is leaving the page either way, so nothing of it
// is lost that a live page would keep.
//
// The state of the watch lives with the view (GObject data), and ends with
// it. CrashRecovery leaves a process that the program ended on purpose
// alone (WEBKIT_WEB_PROCESS_TERMINATED_BY_API).
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::gtk {

// How long a page may leave a load and the script unanswered.
inline constexpr guint kHungAfterMs = 500;

// webkit_web_view_load_uri, leaving a hung page.
void LoadLeavingHungPage(WebKitWebView* view, const char* uri);
// Reloads the page if it is hung, ending its web process first. For a key
// that reloads: WebKit offers every key to the page first and acts on it
// only once the page has answered, which a hung page never does.
void ReloadIfHung(WebKitWebView* view);

}  // namespace tarnwick::gtk
