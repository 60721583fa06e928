// Tarnwick on Linux: the program's core on GTK, WebKitGTK and X11.
#include "platform/linux/gtk_platform.h"
#include "platform/linux/hotkey/prompt_command.h"
#include "platform/linux/process/command_line.h"
#include "program/application.h"

int main(int argc, char** argv) {
  // The program itself takes no arguments; given any, it only answers them.
  if (argc > 1) return tarnwick::gtk::RunCommandLine(argc, argv, &tarnwick::gtk::AskRunningCopyForPrompt);
  tarnwick::gtk::GtkPlatform platform;
  tarnwick::Application app(tarnwick::NeedsOf(platform));
  return app.Run();
}
