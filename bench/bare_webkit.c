/* The engine alone, as the benchmark's reference: a GTK window whose only
 * child is a WebKitGTK view, the window's caption following the page's
 * title, nothing else set but the hardware-acceleration policy.
 *
 *   bare_webkit never|on-demand|always WIDTH HEIGHT URL
 *
 * WIDTH × HEIGHT is the page's size; the program ends when its window is
 * closed. */
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static void OnTitle(WebKitWebView *view, GParamSpec *property, GtkWindow *window) {
  (void)property;
  const gchar *title = webkit_web_view_get_title(view);
  gtk_window_set_title(window, title ? title : "");
}

int main(int argc, char **argv) {
  if (argc != 5) {
    g_printerr("usage: bare_webkit never|on-demand|always WIDTH HEIGHT URL\n");
    return 2;
  }
  WebKitHardwareAccelerationPolicy policy = WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
  if (strcmp(argv[1], "on-demand") == 0) policy = WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND;
  if (strcmp(argv[1], "always") == 0) policy = WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
  gtk_init(&argc, &argv);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), atoi(argv[2]), atoi(argv[3]));
  GtkWidget *view = webkit_web_view_new();
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), policy);
  g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), window);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[4]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
