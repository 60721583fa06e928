#include "platform/linux/webview/hung_page.h"

#include <optional>
#include <string>

#include "platform/linux/glib/failure_log.h"
#include "platform/linux/glib/glib_source.h"
#include "platform/linux/glib/gobject_ptr.h"

namespace tarnwick::gtk {
namespace {

constexpr char kWatchKey[] = "tarnwick-hung-page-watch";

// One load being watched. A reload has no address.
class Watch {
 public:
  // With `sendFirst` the load goes at once; without, only once the page
  // has been found hung.
  Watch(WebKitWebView* view, std::optional<std::string> uri, bool sendFirst)
      : view_(view), uri_(std::move(uri)), sendFirst_(sendFirst) {}
  ~Watch() { Stop(); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void Start() {
    if (!webkit_web_view_get_is_web_process_responsive(view_)) {
      EndProcessAndSend();
      return;
    }
    if (sendFirst_) Send();
    cancellable_ = GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
    webkit_web_view_evaluate_javascript(view_, "0", -1, nullptr, nullptr, cancellable_.get(), &Watch::OnAnswered, this);
    loadChanged_ = g_signal_connect(view_, "load-changed", G_CALLBACK(&Watch::OnLoadChanged), this);
    timeout_.reset(g_timeout_add(kHungAfterMs, &Watch::OnTimeout, this));
  }

 private:
  void Send() {
    if (uri_) {
      webkit_web_view_load_uri(view_, uri_->c_str());
    } else {
      webkit_web_view_reload(view_);
    }
  }

  void EndProcessAndSend() {
    Stop();
    webkit_web_view_terminate_web_process(view_);
    Send();
  }

  // The page is alive, or the watch is over: nothing more to wait for.
  void Stop() {
    timeout_.reset();
    // A view on its way out has lost its handlers already.
    if (loadChanged_ != 0 && g_signal_handler_is_connected(view_, loadChanged_)) {
      g_signal_handler_disconnect(view_, loadChanged_);
    }
    loadChanged_ = 0;
    // The answer may still come: it must not find this watch.
    if (cancellable_) g_cancellable_cancel(cancellable_.get());
    cancellable_.reset();
  }

  static void OnAnswered(GObject* view, GAsyncResult* result, gpointer self) noexcept {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (value != nullptr) g_object_unref(value);
    // Any other answer, a value or a script error, comes from a live page.
    if (cancelled) {
      g_clear_error(&error);
      return;
    }
    DebugFailure("the hung-page probe", &error);
    static_cast<Watch*>(self)->Stop();
  }

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<Watch*>(self)->Stop();
  }

  static gboolean OnTimeout(gpointer self) noexcept {
    auto* watch = static_cast<Watch*>(self);
    watch->timeout_.Finished();
    watch->EndProcessAndSend();
    return G_SOURCE_REMOVE;
  }

  WebKitWebView* view_;
  std::optional<std::string> uri_;
  bool sendFirst_;
  GObjectPtr<GCancellable> cancellable_;
  gulong loadChanged_ = 0;
  GlibSource timeout_;
};

void Replace(WebKitWebView* view, std::optional<std::string> uri, bool sendFirst) {
  // A new load ends the watch of the one before.
  auto* watch = new Watch(view, std::move(uri), sendFirst);
  g_object_set_data_full(G_OBJECT(view), kWatchKey, watch, [](gpointer old) { delete static_cast<Watch*>(old); });
  watch->Start();
}

}  // namespace

void LoadLeavingHungPage(WebKitWebView* view, const char* uri) { Replace(view, std::string(uri), true); }

void ReloadIfHung(WebKitWebView* view) { Replace(view, std::nullopt, false); }

}  // namespace tarnwick::gtk
