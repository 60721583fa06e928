#include "platform/linux/webview/drop_guard.h"

namespace tarnwick::gtk {

DropGuard::DropGuard(GtkWidget* view) : view_(view) {
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(&DropGuard::OnDragDataReceived), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(&DropGuard::OnDragDrop), this);
}

DropGuard::~DropGuard() { g_signal_handlers_disconnect_by_data(view_, this); }

bool DropGuard::IsDropLoad(std::string_view uri) const { return dropped_.IsDropLoad(uri, g_get_monotonic_time()); }

void DropGuard::OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                                   guint, gpointer self) noexcept {
  auto* guard = static_cast<DropGuard*>(self);
  if (context != guard->drag_) guard->dropped_.NewDrag();
  guard->drag_ = context;
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** uri = uris; *uri != nullptr; ++uri) guard->dropped_.Add(*uri);
    g_strfreev(uris);
  }
  if (guchar* text = gtk_selection_data_get_text(data)) {
    gchar* line = g_strstrip(reinterpret_cast<gchar*>(text));
    if (*line != '\0') guard->dropped_.Add(line);
    g_free(text);
  }
}

gboolean DropGuard::OnDragDrop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self) noexcept {
  static_cast<DropGuard*>(self)->dropped_.Dropped(g_get_monotonic_time());
  return FALSE;
}

}  // namespace tarnwick::gtk
