#include "platform/linux/webview/drop_guard.h"

namespace tarnwick::gtk {
namespace {

// How long after a drop WebKit's load of it may come: it follows the drop
// within milliseconds, once the page has not taken it.
constexpr gint64 kDropLoadWithinUs = gint64{2} * G_USEC_PER_SEC;

std::string_view WithoutTrailingSlash(std::string_view uri) {
  if (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
  return uri;
}

}  // namespace

DropGuard::DropGuard(GtkWidget* view) : view_(view) {
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(&DropGuard::OnDragDataReceived), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(&DropGuard::OnDragDrop), this);
}

DropGuard::~DropGuard() { g_signal_handlers_disconnect_by_data(view_, this); }

bool DropGuard::IsDropLoad(std::string_view uri) const {
  if (droppedAt_ == 0 || g_get_monotonic_time() - droppedAt_ > kDropLoadWithinUs) return false;
  for (const std::string& dragged : dragged_) {
    if (WithoutTrailingSlash(dragged) == WithoutTrailingSlash(uri)) return true;
  }
  return false;
}

void DropGuard::OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                                   guint, gpointer self) noexcept {
  auto* guard = static_cast<DropGuard*>(self);
  if (context != guard->drag_) guard->dragged_.clear();
  guard->drag_ = context;
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** uri = uris; *uri != nullptr; ++uri) guard->dragged_.emplace_back(*uri);
    g_strfreev(uris);
  }
  if (guchar* text = gtk_selection_data_get_text(data)) {
    gchar* line = g_strstrip(reinterpret_cast<gchar*>(text));
    if (*line != '\0') guard->dragged_.emplace_back(line);
    g_free(text);
  }
}

gboolean DropGuard::OnDragDrop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self) noexcept {
  static_cast<DropGuard*>(self)->droppedAt_ = g_get_monotonic_time();
  return FALSE;
}

}  // namespace tarnwick::gtk
