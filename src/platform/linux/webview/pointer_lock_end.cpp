#include "platform/linux/webview/pointer_lock_end.h"

namespace tarnwick::gtk {
namespace {

// A script world apart from the page's own.
constexpr char kProgramWorld[] = "tarnwick";
constexpr char kExitPointerLock[] = "document.exitPointerLock()";

}  // namespace

void EndPointerLock(WebKitWebView* view) {
  webkit_web_view_evaluate_javascript(view, kExitPointerLock, -1, kProgramWorld, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tarnwick::gtk
