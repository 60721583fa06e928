// tarnwick.exe: start-up, the message loop and the exit code are the core's
// (Application::Run); this file only puts the Win32 platform under it.
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "program/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  tarnwick::win32::Win32Platform platform;
  tarnwick::Application app(tarnwick::NeedsOf(platform));
  return app.Run();
}
