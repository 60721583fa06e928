// HotkeyLabelWindow: the native window of HotkeyLabel (标签1).
//
// A hidden STATIC child of the main window that exists only to receive the
// hotkey's feedback message (kFeedbackMessage). Subclassed
// (SetWindowSubclass), it turns that message into the core's label feedback,
// with the result 0; every other message goes on to the STATIC control's own
// procedure.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "platform/win32/native/unique_hwnd.h"

namespace tarnwick::win32 {

class Win32Platform;

class HotkeyLabelWindow {
 public:
  static std::unique_ptr<HotkeyLabelWindow> Create(HWND parent, const Rect& rect, Win32Platform& platform);
  ~HotkeyLabelWindow();
  HotkeyLabelWindow(const HotkeyLabelWindow&) = delete;
  HotkeyLabelWindow& operator=(const HotkeyLabelWindow&) = delete;

  HWND handle() const { return window_.get(); }

 private:
  explicit HotkeyLabelWindow(Win32Platform& platform) : platform_(platform) {}
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);

  Win32Platform& platform_;
  UniqueHwnd window_;
};

}  // namespace tarnwick::win32
