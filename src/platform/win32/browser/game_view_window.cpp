#include "platform/win32/browser/game_view_window.h"

#include "platform/win32/native/window_procedure.h"

namespace tarnwick::win32 {
namespace {

constexpr char kClassName[] = "TarnwickGameView";

bool RegisterGameViewClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, kClassName, &existing)) return true;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kClassName;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

std::unique_ptr<GameViewWindow> GameViewWindow::Create(HWND parent, const Rect& rect, Win32Platform& platform) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterGameViewClass(instance, &OwnerWindowProcedure<GameViewWindow>)) return nullptr;
  std::unique_ptr<GameViewWindow> view(new GameViewWindow);
  HWND window = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, rect.left, rect.top,
                                rect.Width(), rect.Height(), parent, nullptr, instance, view.get());
  if (window == nullptr) return nullptr;
  view->window_.reset(window);
  view->browser_ = WebBrowserHost::Create(window, platform);
  if (!view->browser_) return nullptr;  // the window goes with `view`
  return view;
}

LRESULT GameViewWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (browser_) {
        RECT client{0, 0, LOWORD(lParam), HIWORD(lParam)};
        browser_->Resize(client);
      }
      return 0;
    case WM_SETFOCUS:
      if (browser_) browser_->Focus();
      return 0;
    case WM_DESTROY: browser_.reset(); return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      window_.release();
      return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace tarnwick::win32
