// Keeps the main window on a monitor when it is first shown: the monitors'
// rectangles and work areas come from EnumDisplayMonitors and
// GetMonitorInfo, and the placement rule (geometry/placement.h) says where the
// window goes, the same rule as on Linux. The window's rectangle is the one
// the system gave it, Windows' minimum tracking size applied; only its
// position changes, and only when it would lie on no monitor.
#pragma once

#include <windows.h>

namespace tarnwick::win32 {

void KeepOnSomeMonitor(HWND window);

}  // namespace tarnwick::win32
