// GameViewWindow: GameView's own child window, which hosts the browser.
//
// A child of the main window in a window class of its own (double clicks,
// redraw on both resizes, arrow pointer, white background), clipping its
// siblings and a tab stop. The WebBrowser control fills its client area:
// WM_SIZE resizes the control, WM_SETFOCUS passes the focus on to it, and
// WM_DESTROY takes the control down before the window goes.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "platform/win32/browser/web_browser_host.h"
#include "platform/win32/native/unique_hwnd.h"

namespace tarnwick::win32 {

class Win32Platform;

class GameViewWindow {
 public:
  // The window with the browser inside `parent` at `rect`, hidden; null when
  // the browser cannot be embedded (the window is destroyed then).
  static std::unique_ptr<GameViewWindow> Create(HWND parent, const Rect& rect, Win32Platform& platform);
  // Destroys the window first, while the browser it hosts is still there.
  ~GameViewWindow() { window_.reset(); }
  GameViewWindow(const GameViewWindow&) = delete;
  GameViewWindow& operator=(const GameViewWindow&) = delete;

  HWND handle() const { return window_.get(); }
  // The browser, or null once the window is being destroyed.
  WebBrowserHost* browser() const { return browser_.get(); }

 private:
  GameViewWindow() = default;
  template <typename Owner>
  friend LRESULT CALLBACK OwnerWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  UniqueHwnd window_;
  std::unique_ptr<WebBrowserHost> browser_;
};

}  // namespace tarnwick::win32
