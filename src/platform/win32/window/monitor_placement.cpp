#include "platform/win32/window/monitor_placement.h"

#include <vector>

#include "geometry/placement.h"

namespace tarnwick::win32 {
namespace {

Rect RectOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM monitors) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    reinterpret_cast<std::vector<Monitor>*>(monitors)->push_back({RectOf(info.rcMonitor), RectOf(info.rcWork)});
  }
  return TRUE;
}

}  // namespace

void KeepOnSomeMonitor(HWND window) {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return;
  const Rect outer = RectOf(rect);
  const Rect placed = OnSomeMonitor(outer, monitors);
  if (placed == outer) return;
  SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarnwick::win32
