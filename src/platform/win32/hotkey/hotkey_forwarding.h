// HotkeyForwarding: how Windows delivers the program's hotkey presses.
//
// RegisterHotKey posts WM_HOTKEY to the window it registers the hotkey for.
// The first registration puts the forwarding procedure in place of that
// window's own procedure (SetWindowLongW with GWL_WNDPROC: the main window
// is a Unicode window and stays one), whatever its outcome, and keeps the
// procedure it replaced; later registrations replace
// nothing, whatever window they name. The forwarding procedure reports each
// WM_HOTKEY to the core, which sends the feedback message (0x8075, wParam =
// the id, lParam = 0) to the feedback target for the program's own ids and
// waits until it has been handled; then every message, WM_HOTKEY included,
// goes on unchanged to the replaced procedure, whose result it returns.
#pragma once

#include <windows.h>

namespace tarnwick::win32 {

class Win32Platform;

// The message the feedback target receives for each press of our hotkey.
inline constexpr UINT kFeedbackMessage = 0x8075;

class HotkeyForwarding {
 public:
  explicit HotkeyForwarding(Win32Platform& platform) : platform_(platform) {}
  // A procedure still in place then hands messages straight to the default
  // procedure.
  ~HotkeyForwarding();
  HotkeyForwarding(const HotkeyForwarding&) = delete;
  HotkeyForwarding& operator=(const HotkeyForwarding&) = delete;

  // The first time only: the forwarding procedure replaces the window's.
  void PutInPlace(HWND window);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Win32Platform& platform_;
  bool inPlace_ = false;
  WNDPROC replaced_ = nullptr;
};

}  // namespace tarnwick::win32
