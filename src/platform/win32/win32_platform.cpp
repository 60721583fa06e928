#include "platform/win32/win32_platform.h"

#include <ole2.h>

#include <string>

#include "platform/win32/browser/browser_emulation.h"
#include "platform/win32/native/debug_log.h"
#include "platform/win32/native/window_handle.h"
#include "platform/win32/process/program_file.h"
#include "platform/win32/prompt/prompt_dialog.h"
#include "platform/win32/text/ansi_text.h"
#include "platform/win32/window/monitor_placement.h"

namespace tarnwick::win32 {
namespace {

// Makes the folder of the program file the current directory.
void EnterProgramFolder() {
  std::wstring path = ProgramFilePath();
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return;
  path.resize(slash + 1);
  if (!SetCurrentDirectoryW(path.c_str())) DebugError("SetCurrentDirectoryW", GetLastError());
}

int ToShowCommand(WindowShowing showing) {
  switch (showing) {
    case WindowShowing::kNormal: return SW_SHOWNORMAL;
    case WindowShowing::kRestored: return SW_RESTORE;
    case WindowShowing::kAsItStands: return SW_SHOW;
    case WindowShowing::kMinimisedActive: return SW_SHOWMINIMIZED;
    case WindowShowing::kMinimised: return SW_MINIMIZE;
    case WindowShowing::kMaximised: return SW_MAXIMIZE;
  }
  return SW_SHOW;
}

}  // namespace

Win32Platform::Win32Platform() = default;

Win32Platform::~Win32Platform() = default;

WebBrowserHost* Win32Platform::BrowserOf(WindowHandle view) const {
  if (!gameView_ || gameView_->handle() == nullptr || ToHandle(gameView_->handle()) != view) return nullptr;
  return gameView_->browser();
}

void Win32Platform::SetUpProcess() {
  oleInitialized_ = !Failed("OleInitialize", OleInitialize(nullptr));
  EnterProgramFolder();
  UseCurrentBrowserStandardsMode();
}

void Win32Platform::TearDownProcess() {
  gameView_.reset();
  label_.reset();
  mainWindow_.reset();
  if (oleInitialized_) OleUninitialize();
  oleInitialized_ = false;
}

int Win32Platform::RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    // The browser gets the first pass at keys meant for it, so that Tab,
    // the arrows and the editing keys reach the page.
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && gameView_ && gameView_->handle() &&
        (message.hwnd == gameView_->handle() || IsChild(gameView_->handle(), message.hwnd))) {
      if (WebBrowserHost* browser = gameView_->browser();
          browser != nullptr && browser->TranslateAccelerator(message)) {
        continue;
      }
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

void Win32Platform::PostQuit(int exitCode) { PostQuitMessage(exitCode); }

void Win32Platform::ShowFatalError(const Text& title, const Text& text) {
  // The program's own texts, shown as the characters they are on any system.
  MessageBoxW(nullptr, GbkToWide(text).c_str(), GbkToWide(title).c_str(), MB_ICONERROR | MB_OK);
}

WindowHandle Win32Platform::CreateMainWindow(const Rect& outer, const Text& caption) {
  mainWindow_ = Win32Window::Create(outer, caption, *this);
  return mainWindow_ ? ToHandle(mainWindow_->handle()) : 0;
}

WindowHandle Win32Platform::CreateHotkeyLabel(WindowHandle parent, const Rect& rect) {
  label_ = HotkeyLabelWindow::Create(ToHwnd(parent), rect, *this);
  return label_ ? ToHandle(label_->handle()) : 0;
}

WindowHandle Win32Platform::CreateWebView(WindowHandle parent, const Rect& rect) {
  gameView_ = GameViewWindow::Create(ToHwnd(parent), rect, *this);
  return gameView_ ? ToHandle(gameView_->handle()) : 0;
}

void Win32Platform::DestroyWindow(WindowHandle window) { ::DestroyWindow(ToHwnd(window)); }

Rect Win32Platform::WindowRect(WindowHandle window) {
  HWND hwnd = ToHwnd(window);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  if (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  }
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Platform::MoveWindow(WindowHandle window, const Rect& outer) {
  ::MoveWindow(ToHwnd(window), outer.left, outer.top, outer.Width(), outer.Height(), TRUE);
}

void Win32Platform::SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) {
  SetWindowPos(ToHwnd(window), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Win32Platform::FrameAllowance(WindowHandle window) {
  // The frame that the style gives a window in its normal state, whatever
  // state the window is in now.
  HWND hwnd = ToHwnd(window);
  RECT frame{0, 0, 0, 0};
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
  AdjustWindowRectEx(&frame, style, GetMenu(hwnd) != nullptr, extendedStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void Win32Platform::SetCaption(WindowHandle window, const Text& caption) {
  SetWindowTextW(ToHwnd(window), CaptionToWide(caption).c_str());
}

void Win32Platform::ShowUnit(WindowHandle window, bool visible) {
  ::ShowWindow(ToHwnd(window), visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Platform::ShowWindow(WindowHandle window, WindowShowing showing) {
  if (!IsWindowVisible(ToHwnd(window))) KeepOnSomeMonitor(ToHwnd(window));
  ::ShowWindow(ToHwnd(window), ToShowCommand(showing));
}

bool Win32Platform::IsVisible(WindowHandle window) { return IsWindowVisible(ToHwnd(window)) != FALSE; }

bool Win32Platform::IsMinimised(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != FALSE; }

bool Win32Platform::IsMaximised(WindowHandle window) { return ::IsZoomed(ToHwnd(window)) != FALSE; }

void Win32Platform::PaintNow(WindowHandle window) { ::UpdateWindow(ToHwnd(window)); }

Size Win32Platform::PrimaryScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void Win32Platform::SetWebViewOffline(WindowHandle view, bool offline) {
  if (WebBrowserHost* browser = BrowserOf(view)) browser->SetOffline(offline);
}

void Win32Platform::SetWebViewSilent(WindowHandle view, bool silent) {
  if (WebBrowserHost* browser = BrowserOf(view)) browser->SetSilent(silent);
}

void Win32Platform::SetWebViewTextSize(WindowHandle view, int size) {
  if (WebBrowserHost* browser = BrowserOf(view)) browser->SetTextSize(size);
}

void Win32Platform::Navigate(WindowHandle view, const Text& address) {
  if (WebBrowserHost* browser = BrowserOf(view)) browser->Navigate(address);
}

Text Win32Platform::PageAddress(WindowHandle view) {
  WebBrowserHost* browser = BrowserOf(view);
  return browser != nullptr ? browser->LocationUrl() : Text{};
}

Text Win32Platform::PageTitle(WindowHandle view) {
  WebBrowserHost* browser = BrowserOf(view);
  return browser != nullptr ? browser->LocationName() : Text{};
}

static_assert(kModAlt == MOD_ALT && kModControl == MOD_CONTROL && kModShift == MOD_SHIFT && kModWin == MOD_WIN);

bool Win32Platform::RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) {
  hotkeyForwarding_.PutInPlace(ToHwnd(window));
  if (RegisterHotKey(ToHwnd(window), static_cast<int>(id), flags, keyCode)) return true;
  DebugError("RegisterHotKey", GetLastError());
  return false;
}

void Win32Platform::ForwardPress(WindowHandle target, std::uint32_t id) {
  SendMessageA(ToHwnd(target), kFeedbackMessage, id, 0);
}

std::optional<Text> Win32Platform::RunPrompt(const PromptRequest& request) {
  PromptDialog dialog(request);
  return dialog.Run();
}

void Win32Platform::SendKeyEvent(std::uint8_t keyCode, bool release) {
  keybd_event(keyCode, 0, release ? KEYEVENTF_KEYUP : 0, 0);
}

std::int16_t Win32Platform::KeyCodeOfCharacter(char character) { return VkKeyScanA(character); }

}  // namespace tarnwick::win32
