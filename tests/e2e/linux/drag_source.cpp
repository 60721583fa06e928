// A drag source for the end-to-end tests, as a file manager or a browser
// is one: drag_source URI maps a window called "drag source" that, dragged
// from with the mouse, offers URI as text/uri-list (a file:// URI is a
// dropped file, an http:// one a dropped link) and as plain text. It prints
// "ready" once mapped, "ended" when a drag from it is over (the drop has
// been taken or refused), and runs until it is killed.
#include <gtk/gtk.h>

#include <cstdio>

namespace {

enum Target : guint { kUriList, kText };

void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint target, guint, gpointer uri) {
  if (target == kUriList) {
    gchar* uris[] = {static_cast<gchar*>(uri), nullptr};
    gtk_selection_data_set_uris(data, uris);
  } else {
    gtk_selection_data_set_text(data, static_cast<const gchar*>(uri), -1);
  }
}

void OnDragEnd(GtkWidget*, GdkDragContext*, gpointer) {
  std::puts("ended");
  std::fflush(stdout);
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer) {
  std::puts("ready");
  std::fflush(stdout);
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    std::fputs("usage: drag_source URI\n", stderr);
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, kUriList},
                              {const_cast<gchar*>("text/plain;charset=utf-8"), 0, kText}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, G_N_ELEMENTS(targets),
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
  g_signal_connect(area, "drag-data-get", G_CALLBACK(&OnDragDataGet), argv[1]);
  g_signal_connect(area, "drag-end", G_CALLBACK(&OnDragEnd), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(&OnMapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(&gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
