#include "platform/linux/webview/webkit_view_settings.h"

#include <cstring>

#include "platform/linux/glib/gobject_ptr.h"

namespace tarnwick::gtk {
namespace {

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

}  // namespace

WebKitWebView* NewGameWebView(WebKitWebContext* context) {
  auto policies = GObjectPtr<WebKitWebsitePolicies>::Adopt(
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "website-policies", policies.get(), nullptr));
  DisableFeature(webkit_web_view_get_settings(view), kHiddenPageTimerThrottling);
  return view;
}

}  // namespace tarnwick::gtk
