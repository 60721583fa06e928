// UniqueHwnd: the one owner of a window the backend created.
//
// Destroys the window when it goes, unless the window system destroyed it
// first; a window procedure calls release() on WM_NCDESTROY for that, so a
// handle is never destroyed twice.
#pragma once

#include <windows.h>

#include <utility>

namespace tarnwick::win32 {

class UniqueHwnd {
 public:
  UniqueHwnd() = default;
  explicit UniqueHwnd(HWND window) : window_(window) {}
  ~UniqueHwnd() { reset(); }
  UniqueHwnd(const UniqueHwnd&) = delete;
  UniqueHwnd& operator=(const UniqueHwnd&) = delete;
  UniqueHwnd(UniqueHwnd&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
  UniqueHwnd& operator=(UniqueHwnd&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = std::exchange(other.window_, nullptr);
    }
    return *this;
  }

  HWND get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }
  // The window is gone already (WM_NCDESTROY): forget it without destroying.
  HWND release() { return std::exchange(window_, nullptr); }
  void reset(HWND window = nullptr) {
    if (HWND old = std::exchange(window_, window); old != nullptr && IsWindow(old)) ::DestroyWindow(old);
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace tarnwick::win32
