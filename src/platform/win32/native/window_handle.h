// The core passes window handles around as 32-bit integers, as the program's
// 32-bit handles are; these turn them back into HWNDs and the other way.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace tarnwick::win32 {

inline WindowHandle ToHandle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

inline HWND ToHwnd(WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)); }

}  // namespace tarnwick::win32
