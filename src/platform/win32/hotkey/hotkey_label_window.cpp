#include "platform/win32/hotkey/hotkey_label_window.h"

#include <commctrl.h>

#include "platform/win32/hotkey/hotkey_forwarding.h"
#include "platform/win32/native/no_throw.h"
#include "platform/win32/win32_platform.h"

namespace tarnwick::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

}  // namespace

std::unique_ptr<HotkeyLabelWindow> HotkeyLabelWindow::Create(HWND parent, const Rect& rect, Win32Platform& platform) {
  std::unique_ptr<HotkeyLabelWindow> label(new HotkeyLabelWindow(platform));
  HWND window = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_LEFT, rect.left, rect.top, rect.Width(), rect.Height(),
                                parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return nullptr;
  label->window_.reset(window);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (!SetWindowSubclass(window, &HotkeyLabelWindow::Procedure, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(label.get()))) {
    return nullptr;
  }
  return label;
}

HotkeyLabelWindow::~HotkeyLabelWindow() {
  if (window_) RemoveWindowSubclass(window_.get(), &HotkeyLabelWindow::Procedure, kSubclassId);
}

LRESULT CALLBACK HotkeyLabelWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
  auto* label = reinterpret_cast<HotkeyLabelWindow*>(self);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &HotkeyLabelWindow::Procedure, kSubclassId);
    label->window_.release();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return CallWithoutThrowing(LRESULT{0}, [&]() -> LRESULT {
    HotkeyEvents* events = label->platform_.hotkeyEvents();
    if (message != kFeedbackMessage || events == nullptr) return DefSubclassProc(window, message, wParam, lParam);
    // The feedback event's two integers, the id and 0, reach no handler.
    events->OnHotkeyLabelFeedback();
    return 0;
  });
}

}  // namespace tarnwick::win32
