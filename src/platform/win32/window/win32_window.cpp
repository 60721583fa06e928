#include "platform/win32/window/win32_window.h"

#include "platform/win32/native/window_procedure.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/text/ansi_text.h"
#include "platform/win32/win32_platform.h"

namespace tarnwick::win32 {
namespace {

// A Unicode window, so that its caption holds every character whatever the
// ANSI code page: the text messages reach it, and its procedures, as wide text.
constexpr wchar_t kClassName[] = L"TarnwickMainWindow";

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kClassName, &existing)) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = &OwnerWindowProcedure<Win32Window>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

// The program's icon at one of its two sizes; shared icons belong to the
// system, which frees them with the process.
HICON LoadProgramIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kIconProgram), IMAGE_ICON, size, size, LR_SHARED));
}

// The first child, in tab order, that is visible, enabled and a tab stop.
HWND FirstTabStop(HWND parent) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Win32Window> Win32Window::Create(const Rect& outer, const Text& caption, Win32Platform& platform) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterMainWindowClass(instance)) return nullptr;
  std::unique_ptr<Win32Window> main(new Win32Window(platform));
  HWND window = CreateWindowExW(kExtendedStyle, kClassName, CaptionToWide(caption).c_str(), kStyle, outer.left,
                                outer.top, outer.Width(), outer.Height(), nullptr, nullptr, instance, main.get());
  if (window == nullptr) return nullptr;
  main->window_.reset(window);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadProgramIcon(instance, 32)));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadProgramIcon(instance, 16)));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return main;
}

LRESULT Win32Window::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowEvents* events = platform_.windowEvents();
  switch (message) {
    case WM_MOVE:
      if (events != nullptr) events->OnMainWindowMoved();
      return 0;
    case WM_SIZE:
      if (events != nullptr) events->OnMainWindowSizeChanged();
      return 0;
    case WM_ACTIVATE: {
      const bool active = LOWORD(wParam) != WA_INACTIVE;
      if (!active) RememberFocus(window);
      // The default activation passes the focus on (WM_SETFOCUS) first.
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      if (events != nullptr) events->OnMainWindowActivated(active);
      return result;
    }
    case WM_SETFOCUS: RestoreFocus(window); return 0;
    case WM_CLOSE:
      if (events == nullptr || events->OnMainWindowCloseQuery()) ::DestroyWindow(window);
      return 0;
    case WM_QUERYENDSESSION: return events == nullptr || events->OnMainWindowCloseQuery() ? TRUE : FALSE;
    case WM_ENDSESSION:
      // The session ends: the window is saved and closed as at a close,
      // before the system ends the process.
      if (wParam != FALSE) ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (events != nullptr) events->OnMainWindowBeingDestroyed();
      return 0;
    case WM_NCDESTROY: {
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      window_.release();
      if (events != nullptr) events->OnMainWindowDestroyed();
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

void Win32Window::RememberFocus(HWND window) {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window, focus)) focusAtDeactivation_ = focus;
}

void Win32Window::RestoreFocus(HWND window) {
  HWND target = focusAtDeactivation_;
  if (target == nullptr || !IsWindow(target) || !IsChild(window, target)) target = FirstTabStop(window);
  if (target != nullptr) SetFocus(target);
}

}  // namespace tarnwick::win32
