// Tarnwick on Linux: the program's core on GTK, WebKitGTK and X11.
#include "app/application.h"
#include "platform/gtk/gtk_platform.h"

int main() {
  tarnwick::gtk::GtkPlatform platform;
  tarnwick::Application app(platform);
  return app.Run();
}
