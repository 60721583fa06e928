#include "platform/win32/hotkey/hotkey_forwarding.h"

#include "platform/win32/native/no_throw.h"
#include "platform/win32/win32_platform.h"

namespace tarnwick::win32 {
namespace {

// The forwarding whose procedure is in place: a window procedure has no
// room for a context of its own.
HotkeyForwarding* activeForwarding = nullptr;

}  // namespace

HotkeyForwarding::~HotkeyForwarding() {
  if (activeForwarding == this) activeForwarding = nullptr;
}

void HotkeyForwarding::PutInPlace(HWND window) {
  if (inPlace_) return;
  inPlace_ = true;
  activeForwarding = this;
  const auto forwarding = reinterpret_cast<LONG_PTR>(&HotkeyForwarding::Procedure);
#ifdef _WIN64
  const LONG_PTR replaced = SetWindowLongPtrW(window, GWLP_WNDPROC, forwarding);
#else
  const LONG replaced = SetWindowLongW(window, GWL_WNDPROC, static_cast<LONG>(forwarding));
#endif
  replaced_ = reinterpret_cast<WNDPROC>(replaced);
}

LRESULT CALLBACK HotkeyForwarding::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HotkeyForwarding* forwarding = activeForwarding;
  if (forwarding == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  HotkeyEvents* events = forwarding->platform_.hotkeyEvents();
  if (events == nullptr) return CallWindowProcW(forwarding->replaced_, window, message, wParam, lParam);
  return CallWithoutThrowing(LRESULT{0}, [&] {
    if (message == WM_HOTKEY) events->OnHotkeyPressed(static_cast<std::uint32_t>(wParam));
    return CallWindowProcW(forwarding->replaced_, window, message, wParam, lParam);
  });
}

}  // namespace tarnwick::win32
