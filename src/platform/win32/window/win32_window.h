// Win32Window: MainWindow's native top-level window.
//
// Its window class redraws on both resizes, takes double clicks, uses the
// arrow pointer and paints its own button-face background; the window has
// exactly WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
// WS_MAXIMIZEBOX | WS_CLIPCHILDREN, no extended style and no owner, and is
// created hidden with the program's icons and the default GUI font. It is a
// Unicode window, so that its caption (ansi_text.h's CaptionToWide) keeps
// every character on a system of any ANSI code page.
//
// Its procedure turns the native notifications into the core's: WM_MOVE,
// WM_SIZE, WM_ACTIVATE (after the default activation has passed the focus
// on), WM_CLOSE and WM_QUERYENDSESSION (the close query), WM_DESTROY and
// WM_NCDESTROY. It also keeps the keyboard focus: the child that had it when
// the window was deactivated gets it back on WM_SETFOCUS, else the first
// visible, enabled tab-stop unit, GameView.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "platform/win32/native/unique_hwnd.h"

namespace tarnwick::win32 {

class Win32Platform;

class Win32Window {
 public:
  static constexpr DWORD kStyle =
      WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  static constexpr DWORD kExtendedStyle = 0;

  // The window, hidden, at `outer` with `caption`; null when it cannot be had.
  static std::unique_ptr<Win32Window> Create(const Rect& outer, const Text& caption, Win32Platform& platform);
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND handle() const { return window_.get(); }
  // The window procedure of the class, which the forwarding procedure calls
  // on once it has replaced it.
  template <typename Owner>
  friend LRESULT CALLBACK OwnerWindowProcedure(HWND, UINT, WPARAM, LPARAM);

 private:
  explicit Win32Window(Win32Platform& platform) : platform_(platform) {}
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void RememberFocus(HWND window);
  void RestoreFocus(HWND window);

  Win32Platform& platform_;
  UniqueHwnd window_;
  HWND focusAtDeactivation_ = nullptr;
};

}  // namespace tarnwick::win32
