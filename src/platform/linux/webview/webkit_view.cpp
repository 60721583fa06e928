#include "platform/linux/webview/webkit_view.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/flash/ruffle_scheme.h"
#include "platform/linux/glib/gbk_text.h"
#include "platform/linux/webview/address_completion.h"
#include "platform/linux/webview/hung_page.h"
#include "platform/linux/webview/page_languages.h"
#include "platform/linux/webview/pointer_lock_drawing.h"
#include "platform/linux/webview/webkit_page_keys.h"

namespace tarnwick::gtk {
namespace {

// The zoom of each text size, smallest to largest.
constexpr double kTextZoom[] = {0.7, 0.85, 1.0, 1.15, 1.3};

Text GbkOrEmpty(const gchar* utf8) { return utf8 != nullptr ? GbkFromUtf8(utf8) : Text{}; }

// Pages get the player's languages as tags that Intl accepts, also under
// the C locale (page_languages.h).
void SetPageLanguages(WebKitWebContext* context) {
  const std::vector<std::string> tags = PageLanguages();
  std::vector<const gchar*> list;
  list.reserve(tags.size() + 1);
  for (const std::string& tag : tags) list.push_back(tag.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, list.data());
}

// A page cannot save files on the player's computer: every download of the
// context's views is cancelled as it starts, whatever started it (an
// attachment in the main frame or a frame, a link with a download
// attribute, a data: or blob: address, a type the view cannot show),
// before WebKit picks a destination or creates a file for it.
void CancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) noexcept {
  webkit_download_cancel(download);
}

// WebKit's switch that slows a hidden page's timers to about one a second.
constexpr char kHiddenPageTimerThrottling[] = "HiddenPageDOMTimerThrottling";

void DisableFeature(WebKitSettings* settings, const char* identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
  webkit_feature_list_unref(features);
}

// How the game's WebKitWebView differs from a browser's tab, for a player who
// started this program to play one game:
// - media may start without a click, sound and all, as it does in the
//   Windows control (the website policies allow autoplay);
// - a page keeps the pace of its timers while the window is minimised,
//   covered or on another workspace, so a game that plays itself goes on
//   while the player is away. WebKit would slow a hidden page's timers to
//   about one a second; its network and audio go on hidden or not. Drawing
//   (requestAnimationFrame, CSS animations) still pauses while nothing is
//   on the screen, as in every browser, so a hidden game costs little more
//   than its own logic.
WebKitWebView* NewGameWebView(WebKitWebContext* context) {
  auto policies = GObjectPtr<WebKitWebsitePolicies>::Adopt(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "website-policies", policies.get(), nullptr));
  DisableFeature(webkit_web_view_get_settings(view), kHiddenPageTimerThrottling);
  return view;
}

}  // namespace

WebKitView::WebKitView(const WebDataFolders& folders, bool softwareRendering) {
  const std::string& data = folders.data();
  const std::string& cache = folders.cache();
  dataManager_ = GObjectPtr<WebKitWebsiteDataManager>::Adopt(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  const std::string cookies = data + "/cookies.sqlite";
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(dataManager_.get()),
                                               cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  context_ = GObjectPtr<WebKitWebContext>::Adopt(webkit_web_context_new_with_website_data_manager(dataManager_.get()));
  // One game, seldom another page: a moderate cache, on disk and in memory,
  // keeps its resources without the memory a browser's cache holds on to
  // across many pages.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  SetPageLanguages(context_.get());
  g_signal_connect(context_.get(), "download-started", G_CALLBACK(&CancelDownload), nullptr);
  view_ = GObjectPtr<WebKitWebView>::Adopt(NewGameWebView(context_.get()));
  AddPageKeys(view());
  KeepDrawingAfterPointerLock(view());
  PlayFlashWithRuffle(context_.get(), view());

  WebKitSettings* settings = webkit_web_view_get_settings(view());
  // The program has no Back: pages kept for going back would only hold memory.
  webkit_settings_set_enable_page_cache(settings, FALSE);
  // The page may open windows, as the Windows control lets it; they open in
  // windows of their own.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  if (softwareRendering) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  g_signal_connect(view(), "notify::title", G_CALLBACK(&WebKitView::OnTitleChanged), this);
  g_signal_connect(view(), "decide-policy", G_CALLBACK(&WebKitView::OnDecidePolicy), this);
  g_signal_connect(view(), "load-changed", G_CALLBACK(&WebKitView::OnLoadChanged), this);
  g_signal_connect(view(), "mouse-target-changed", G_CALLBACK(&WebKitView::OnMouseTargetChanged), this);
  AnswerWithoutDialogs(view());
  g_signal_connect(view(), "create", G_CALLBACK(&WebKitView::OnCreate), this);
  crashRecovery_.emplace(view());
  dropGuard_.emplace(widget());
}

WebKitView::~WebKitView() {
  // A popup may end the web process that it shares with the game on its
  // way (webkit_popup.h); the game is going too, and is not loaded again.
  crashRecovery_.reset();
  dropGuard_.reset();
  popups_.clear();
  g_signal_handlers_disconnect_by_data(view(), this);
  // The view leaves its container before our reference goes.
  if (GtkWidget* parent = gtk_widget_get_parent(widget())) gtk_container_remove(GTK_CONTAINER(parent), widget());
}

void WebKitView::SetTextSize(int size) {
  if (size < 0 || size >= static_cast<int>(std::size(kTextZoom))) return;
  webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(view()), TRUE);
  webkit_web_view_set_zoom_level(view(), kTextZoom[size]);
}

void WebKitView::Navigate(const Text& address) {
  LoadLeavingHungPage(view(), CompleteAddress(Utf8FromGbk(address)).c_str());
}

Text WebKitView::LocationUrl() const { return GbkOrEmpty(webkit_web_view_get_uri(view())); }

Text WebKitView::LocationName() const { return GbkOrEmpty(webkit_web_view_get_title(view())); }

void WebKitView::OnTitleChanged(GObject*, GParamSpec*, gpointer self) noexcept {
  auto* me = static_cast<WebKitView*>(self);
  if (me->events_ != nullptr) me->events_->OnGameViewTitleChanged(me->LocationName());
}

gboolean WebKitView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) noexcept {
  auto* me = static_cast<WebKitView*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || me->events_ == nullptr) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // An address of another program's (mailto: and the like) is not the
  // browser's to show: the page stays, and nothing else is started. Nor
  // does a drop replace the page.
  const std::string_view address = uri != nullptr ? uri : "";
  if (me->events_->OnGameViewBeforeNavigate(GbkOrEmpty(uri)) && IsWebAddress(address) &&
      !me->dropGuard_->IsDropLoad(address)) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void WebKitView::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
  auto* me = static_cast<WebKitView*>(self);
  if (me->events_ == nullptr) return;
  if (event == WEBKIT_LOAD_COMMITTED) me->events_->OnGameViewNavigateComplete(me->LocationUrl());
  if (event == WEBKIT_LOAD_FINISHED) me->events_->OnGameViewDocumentComplete(me->LocationUrl());
}

void WebKitView::OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) noexcept {
  auto* me = static_cast<WebKitView*>(self);
  if (me->events_ == nullptr) return;
  const gchar* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  me->events_->OnGameViewStatusTextChanged(GbkOrEmpty(link));
}

gboolean WebKitView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) noexcept {
  if (!static_cast<WebKitView*>(self)->silent_) return FALSE;
  // Handled without a dialog: confirm and prompt keep their "declined"
  // answer. A page that asks before it is left is left: the player asked
  // for another page or a reload, and nobody is asked.
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  }
  return TRUE;
}

gboolean WebKitView::OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer self) noexcept {
  // A page's print request would open the print dialog.
  return static_cast<WebKitView*>(self)->silent_ ? TRUE : FALSE;
}

gboolean WebKitView::OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self) noexcept {
  if (!static_cast<WebKitView*>(self)->silent_) return FALSE;
  webkit_authentication_request_cancel(request);
  return TRUE;
}

gboolean WebKitView::OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer self) noexcept {
  // Mouse-look is a game's own: the pointer lock is given, and Esc, the
  // page or the prompt taking the focus ends it. Whatever else a page asks
  // for (location, notifications, camera, microphone, clipboard, storage
  // access, media keys) is refused without a dialog: the program asks the
  // player nothing.
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) {
    webkit_permission_request_allow(request);
    return TRUE;
  }
  if (!static_cast<WebKitView*>(self)->silent_) return FALSE;
  webkit_permission_request_deny(request);
  return TRUE;
}

GtkWidget* WebKitView::OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self) noexcept {
  auto* me = static_cast<WebKitView*>(self);
  if (me->events_ == nullptr || !me->events_->OnGameViewNewWindow()) return nullptr;
  // A window for another program's address would stay blank: none opens.
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && *uri != '\0' && !IsWebAddress(uri)) return nullptr;
  auto popup = std::make_unique<WebKitPopup>(view, [me](WebKitPopup* closed) { me->ClosePopup(closed); });
  GtkWidget* created = popup->view();
  // The page in the new window is as silent as the game's.
  me->AnswerWithoutDialogs(WEBKIT_WEB_VIEW(created));
  me->popups_.push_back(std::move(popup));
  return created;
}

void WebKitView::AnswerWithoutDialogs(WebKitWebView* view) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(&WebKitView::OnScriptDialog), this);
  g_signal_connect(view, "print", G_CALLBACK(&WebKitView::OnPrint), this);
  g_signal_connect(view, "authenticate", G_CALLBACK(&WebKitView::OnAuthenticate), this);
  g_signal_connect(view, "permission-request", G_CALLBACK(&WebKitView::OnPermissionRequest), this);
}

void WebKitView::ClosePopup(WebKitPopup* popup) {
  popups_.remove_if([popup](const std::unique_ptr<WebKitPopup>& open) { return open.get() == popup; });
}

}  // namespace tarnwick::gtk
