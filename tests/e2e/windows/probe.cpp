// probe.exe: looks at Tarnwick's windows from outside, as the tests need it,
// and types text that xdotool cannot type reliably. A console program; it
// prints UTF-8, one line per fact, and exits 0, or 1 when the window it was
// asked about does not exist.
//
//   probe window TITLE   the top-level window captioned TITLE: its process,
//                        styles, class style, owner, rectangles, state,
//                        whether it is the foreground window, and
//                        every child window with its class, id, style,
//                        rectangle and text
//   probe type TEXT      types TEXT into the focused window as Unicode keys
//   probe paste TEXT     puts TEXT on the clipboard as Unicode text
//   probe texts TITLE    the class and text of every window inside the
//                        top-level window captioned TITLE, at any depth
//   probe debug-strings SECONDS
//                        prints every OutputDebugString of any process, as
//                        DebugView shows them, for SECONDS seconds
//   probe keys SECONDS   prints every keyboard event that reaches the
//                        system (a low-level hook) for SECONDS seconds
//   probe monitors -     each monitor the system sees, as its rectangle
//   probe lock PATH      opens the file PATH sharing nothing, prints
//                        "locked" and holds it until it is ended
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

// A text on one line: backslash, CR and LF escaped.
std::string Escaped(const std::wstring& text) {
  std::string out;
  for (char c : Utf8(text)) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[4096] = {};
  // WM_GETTEXT reads a control's text in another process as well.
  SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, nullptr);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

void PrintRect(const char* name, const RECT& r) {
  std::printf("%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
}

int Window(const std::wstring& title) {
  HWND window = FindWindowW(nullptr, title.c_str());
  if (window == nullptr) return 1;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  std::printf("process %lu\n", process);
  std::printf("class %s\n", Utf8(ClassOf(window)).c_str());
  std::printf("style 0x%08lx\n", static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)));
  std::printf("exstyle 0x%08lx\n", static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)));
  std::printf("classstyle 0x%08lx\n", static_cast<unsigned long>(GetClassLongW(window, GCL_STYLE)));
  HWND owner = GetWindow(window, GW_OWNER);
  DWORD ownerProcess = 0;
  if (owner != nullptr) GetWindowThreadProcessId(owner, &ownerProcess);
  std::printf("owner %s %lu\n", owner != nullptr ? Escaped(TextOf(owner)).c_str() : "-", ownerProcess);
  std::printf("text %s\n", Escaped(TextOf(window)).c_str());
  RECT rect{};
  GetWindowRect(window, &rect);
  PrintRect("rect", rect);
  GetClientRect(window, &rect);
  PrintRect("client", rect);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(window, &placement);
  PrintRect("normal", placement.rcNormalPosition);
  std::printf("iconic %d\nzoomed %d\nvisible %d\nforeground %d\n", IsIconic(window) ? 1 : 0, IsZoomed(window) ? 1 : 0,
              IsWindowVisible(window) ? 1 : 0, GetForegroundWindow() == window ? 1 : 0);
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("child %s %d 0x%08lx %ld %ld %ld %ld %s\n", Utf8(ClassOf(child)).c_str(), GetDlgCtrlID(child),
                static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)), rect.left, rect.top, rect.right,
                rect.bottom, Escaped(TextOf(child)).c_str());
  }
  return 0;
}

int Type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2] = {};
    for (int i = 0; i < 2; ++i) {
      input[i].type = INPUT_KEYBOARD;
      input[i].ki.wScan = c;
      input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, input, sizeof(INPUT));
    Sleep(20);
  }
  return 0;
}

BOOL CALLBACK PrintText(HWND window, LPARAM) {
  std::printf("%s %s\n", Utf8(ClassOf(window)).c_str(), Escaped(TextOf(window)).c_str());
  return TRUE;
}

int Texts(const std::wstring& title) {
  HWND window = FindWindowW(nullptr, title.c_str());
  if (window == nullptr) return 1;
  EnumChildWindows(window, &PrintText, 0);
  return 0;
}

int Paste(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return 1;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) return 1;
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  return placed ? 0 : 1;
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool up = wParam == WM_KEYUP || wParam == WM_SYSKEYUP;
    std::printf("key %s 0x%02lx scan %lu injected %d extra %lu\n", up ? "up" : "down", key->vkCode, key->scanCode,
                (key->flags & LLKHF_INJECTED) ? 1 : 0, static_cast<unsigned long>(key->dwExtraInfo));
    std::fflush(stdout);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int Keys(int seconds) {
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardHook, GetModuleHandleW(nullptr), 0);
  if (hook == nullptr) return 1;
  std::printf("listening\n");
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  UnhookWindowsHookEx(hook);
  return 0;
}

BOOL CALLBACK PrintMonitor(HMONITOR, HDC, LPRECT rect, LPARAM) {
  PrintRect("monitor", *rect);
  return TRUE;
}

int Lock(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::printf("locked\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}

int Monitors() { return EnumDisplayMonitors(nullptr, nullptr, &PrintMonitor, 0) ? 0 : 1; }

// The system's debug output buffer, as a debugger's monitor reads it: a
// writer waits for the buffer to be ready, writes its process id and the
// text (ANSI), and signals that data is ready.
constexpr DWORD kDebugBufferSize = 4096;

int DebugStrings(int seconds) {
  HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
  HANDLE data = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
  HANDLE buffer =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kDebugBufferSize, L"DBWIN_BUFFER");
  const auto* view = static_cast<const char*>(MapViewOfFile(buffer, FILE_MAP_READ, 0, 0, kDebugBufferSize));
  if (ready == nullptr || data == nullptr || view == nullptr) return 1;
  std::printf("listening\n");
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  SetEvent(ready);
  while (GetTickCount64() < end) {
    if (WaitForSingleObject(data, 50) != WAIT_OBJECT_0) continue;
    const std::string text(view + sizeof(DWORD), strnlen(view + sizeof(DWORD), kDebugBufferSize - sizeof(DWORD)));
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    std::printf("%s", Utf8(wide).c_str());
    std::fflush(stdout);
    SetEvent(ready);
  }
  UnmapViewOfFile(view);
  CloseHandle(buffer);
  CloseHandle(data);
  CloseHandle(ready);
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) {
    std::fprintf(stderr,
                 "usage: probe window TITLE | texts TITLE | type TEXT | paste TEXT | keys SECONDS | monitors - | "
                 "lock PATH | debug-strings SECONDS\n");
    return 2;
  }
  const std::wstring command = arguments[1];
  const std::wstring argument = arguments[2];
  int result = 2;
  if (command == L"window")
    result = Window(argument);
  else if (command == L"type")
    result = Type(argument);
  else if (command == L"paste")
    result = Paste(argument);
  else if (command == L"texts")
    result = Texts(argument);
  else if (command == L"keys")
    result = Keys(_wtoi(argument.c_str()));
  else if (command == L"monitors")
    result = Monitors();
  else if (command == L"lock")
    result = Lock(argument);
  else if (command == L"debug-strings")
    result = DebugStrings(_wtoi(argument.c_str()));
  std::fflush(stdout);
  LocalFree(arguments);
  return result;
}
