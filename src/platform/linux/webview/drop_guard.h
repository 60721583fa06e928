// A drop never navigates the game away.
//
// WebKit hands a drag to the page (dragenter, dragover, drop), and when the
// page does not take the drop, it loads the dropped file or link in place
// of the page, as a browser's tab does. A game is no tab: the page still
// gets every drag event, and may take dropped files and links itself, but
// WebKit's own load of what was dropped is refused.
//
// It listens to the view's drag-data-received, which carries what is being
// dragged (URIs or text) to WebKit, and to drag-drop. A navigation to one of
// the dropped addresses shortly after a drop is WebKit's load of it
// (dropped_addresses.h).
#pragma once

#include <gtk/gtk.h>

#include <string_view>

#include "platform/linux/webview/dropped_addresses.h"

namespace tarnwick::gtk {

class DropGuard {
 public:
  // Listens to `view` until destroyed; the view must outlive it.
  explicit DropGuard(GtkWidget* view);
  ~DropGuard();
  DropGuard(const DropGuard&) = delete;
  DropGuard& operator=(const DropGuard&) = delete;

  // Whether a navigation to `uri` now is the load of what was dropped.
  bool IsDropLoad(std::string_view uri) const;

 private:
  static void OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                                 gpointer self) noexcept;
  static gboolean OnDragDrop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self) noexcept;

  GtkWidget* view_;
  GdkDragContext* drag_ = nullptr;  // the drag that `dropped_` came with; compared, never used
  DroppedAddresses dropped_;
};

}  // namespace tarnwick::gtk
