// The window procedure of a window that belongs to a C++ object: the object
// is passed as the creation parameter, kept in the window's user data, and
// every later message goes to its Handle(), without exceptions escaping.
#pragma once

#include <windows.h>

#include "platform/win32/native/no_throw.h"

namespace tarnwick::win32 {

template <typename Owner>
LRESULT CALLBACK OwnerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (owner == nullptr) {
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                   : DefWindowProcA(window, message, wParam, lParam);
  }
  return CallWithoutThrowing(LRESULT{0}, [&] { return owner->Handle(window, message, wParam, lParam); });
}

}  // namespace tarnwick::win32
