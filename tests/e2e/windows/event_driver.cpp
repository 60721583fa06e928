// event_driver.exe: plays the WebBrowser control's part for the browser
// notifications that Wine's control never sends (TitleChange,
// NavigateComplete2, DocumentComplete, NewWindow2, with BeforeNavigate2 and
// StatusTextChange for completeness). It builds the program's real windows
// and browser host in this process, calls the program's own
// DWebBrowserEvents2 sink through IDispatch::Invoke with the DISPIDs and
// arguments the control sends, and checks what results: first the texts the
// sink hands on, then, with the whole program, the caption and the address.
//
// It runs under the ANSI code pages 936 (Chinese), 932 (Japanese) and 1252
// (English): a page title is in the system's code page, an address and the
// program's own texts in GBK on each, and the caption is read back as wide
// text.
//
// Usage: event_driver URL, where URL is served on 127.0.0.1. Prints one line
// per check ("ok ..." or "FAIL ...") and exits with the number of failures.
#include <exdisp.h>
#include <exdispid.h>
#include <oleauto.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser_event.h"
#include "driver_checks.h"
#include "platform/win32/native/window_handle.h"
#include "platform/win32/text/ansi_text.h"
#include "platform/win32/win32_platform.h"
#include "program/application.h"

namespace {

using tarnwick::Text;
using tarnwick::e2e::Check;
using tarnwick::e2e::CheckTrue;
using tarnwick::e2e::CheckWide;
using tarnwick::e2e::Event;
using tarnwick::win32::ToHwnd;
using tarnwick::win32::Win32Platform;

// Records what the sink hands on.
class Recorder final : public tarnwick::BrowserViewEvents {
 public:
  std::vector<std::string> calls;
  bool allowNavigation = true;
  bool allowNewWindow = true;

  bool OnGameViewBeforeNavigate(const Text& address) override {
    calls.push_back("BeforeNavigate " + address);
    return allowNavigation;
  }
  void OnGameViewNavigateComplete(const Text& address) override { calls.push_back("NavigateComplete " + address); }
  void OnGameViewDocumentComplete(const Text& address) override { calls.push_back("DocumentComplete " + address); }
  void OnGameViewStatusTextChanged(const Text& text) override { calls.push_back("StatusText " + text); }
  void OnGameViewTitleChanged(const Text& title) override { calls.push_back("Title " + title); }
  bool OnGameViewNewWindow() override {
    calls.push_back("NewWindow");
    return allowNewWindow;
  }
  Text Last() const { return calls.empty() ? Text{} : calls.back(); }
};

// GBK bytes of the texts the checks expect.
const Text kGame = "\xD3\xCE\xCF\xB7";  // 游戏
const std::wstring kGameWide = L"\x6E38\x620F";
const std::wstring kSuffixWide = L"\x2014\x2014Tarnwick Ctrl+F1\x8BBE\x7F6E";
// An emoji: two UTF-16 units, one character.
const std::wstring kEmojiWide = L"\xD83D\xDE00";
const std::wstring kCafeWide = L"Caf\x00E9";

// What a title becomes in the system's code page, and so in the caption:
// 游 is in 932 and 戏 is not; é is in 1252 and 936, not in 932.
struct CodePageTitles {
  UINT codePage;
  Text game;  // "Game 游戏"
  std::wstring gameWide;
  Text cafe;  // "Café"
  std::wstring cafeWide;
};
// clang-format off
const CodePageTitles kTitles[] = {
    {936, "Game " + kGame, L"Game " + kGameWide, "Caf\xA8\xA6", kCafeWide},
    {932, "Game \x9F\xE0?", L"Game \x6E38?", "Caf?", L"Caf?"},
    {1252, "Game ??", L"Game ??", "Caf\xE9", kCafeWide},
};
// clang-format on

const CodePageTitles* TitlesHere() {
  for (const CodePageTitles& titles : kTitles) {
    if (titles.codePage == GetACP()) return &titles;
  }
  return nullptr;
}
// Thai ก and Arabic ب: code page 936 has neither.
const std::wstring kForeignWide = L"\x0E01\x0628";
// Superscript two and the broken bar: code page 936 has only look-alikes.
const std::wstring kLookAlikeWide = L"\x00B2\x00A6";

void CheckSinkDecoding() {
  Win32Platform platform;
  Recorder recorder;
  platform.SetEventSink(&recorder);
  platform.SetUpProcess();
  const tarnwick::WindowHandle main = platform.CreateMainWindow({50, 50, 430, 300}, "driver");
  const tarnwick::WindowHandle view = platform.CreateWebView(main, {0, 0, 160, 112});
  CheckTrue("the browser is embedded", view != 0 && platform.BrowserOf(view) != nullptr);
  if (view == 0 || platform.BrowserOf(view) == nullptr) return;
  IDispatch* sink = platform.BrowserOf(view)->EventSink();
  const CodePageTitles& titles = *TitlesHere();

  Event(DISPID_TITLECHANGE).Bstr(L"Game " + kGameWide).SendTo(sink);
  Check("TitleChange hands on the title in the ANSI code page", recorder.Last(), "Title " + titles.game);
  Event(DISPID_TITLECHANGE).Bstr(kCafeWide).SendTo(sink);
  Check("a title with an accent, in the ANSI code page", recorder.Last(), "Title " + titles.cafe);
  Event(DISPID_TITLECHANGE).Bstr(L"x" + kEmojiWide + L"y" + kEmojiWide).SendTo(sink);
  Check("an emoji the code page lacks is one default character", recorder.Last(), "Title x?y?");
  Event(DISPID_TITLECHANGE).Bstr(L"x\xD800y\xDC00").SendTo(sink);
  Check("a lone surrogate is one default character", recorder.Last(), "Title x?y?");
  Event(DISPID_TITLECHANGE).Bstr(L"").SendTo(sink);
  Check("TitleChange with an empty title", recorder.Last(), "Title ");
  Event(DISPID_TITLECHANGE).Bstr(L"x" + kForeignWide + L"y").SendTo(sink);
  Check("characters the code page lacks become its default character", recorder.Last(), "Title x??y");
  if (GetACP() == 936) {
    Event(DISPID_TITLECHANGE).Bstr(L"x" + kLookAlikeWide + L"y").SendTo(sink);
    Check("characters with only a look-alike in code page 936 become its default character", recorder.Last(),
          "Title x??y");
  }

  const std::wstring url = L"http://127.0.0.1/" + kGameWide;
  Event(DISPID_NAVIGATECOMPLETE2).Dispatch(nullptr).BstrByReference(url).SendTo(sink);
  Check("NavigateComplete2 hands on its address in GBK", recorder.Last(), "NavigateComplete http://127.0.0.1/" + kGame);
  Event(DISPID_DOCUMENTCOMPLETE).Dispatch(nullptr).BstrByReference(url).SendTo(sink);
  Check("DocumentComplete hands on its address in GBK", recorder.Last(), "DocumentComplete http://127.0.0.1/" + kGame);
  Event(DISPID_STATUSTEXTCHANGE).Bstr(L"loading").SendTo(sink);
  Check("StatusTextChange hands on its text", recorder.Last(), "StatusText loading");

  for (bool allow : {true, false}) {
    recorder.allowNavigation = allow;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Event(DISPID_BEFORENAVIGATE2)
        .Dispatch(nullptr)
        .BstrByReference(L"http://127.0.0.1/next")
        .Empty()
        .Empty()
        .Empty()
        .Empty()
        .BoolOut(&cancel)
        .SendTo(sink);
    Check("BeforeNavigate2 hands on its address", recorder.Last(), "BeforeNavigate http://127.0.0.1/next");
    Check(allow ? "an allowed navigation is not cancelled" : "a refused navigation is cancelled",
          cancel == VARIANT_TRUE ? "cancelled" : "goes ahead", allow ? "goes ahead" : "cancelled");
  }

  VARIANT_BOOL cancel = VARIANT_FALSE;
  IDispatch* newBrowser = nullptr;
  Event(DISPID_NEWWINDOW2).DispatchOut(&newBrowser).BoolOut(&cancel).SendTo(sink);
  Check("NewWindow2 is handed on", recorder.Last(), "NewWindow");
  CheckTrue("NewWindow2 is allowed", cancel == VARIANT_FALSE);
  CheckTrue("NewWindow2 supplies no browser", newBrowser == nullptr);

  const std::size_t before = recorder.calls.size();
  Event(DISPID_PROGRESSCHANGE).Bstr(L"ignored").SendTo(sink);
  CheckTrue("another event is handed on as nothing", recorder.calls.size() == before);

  platform.DestroyWindow(main);
  platform.TearDownProcess();
}

// What the prompt makes of the wide text in its entry.
void CheckTypedAddresses() {
  struct Case {
    const char* name;
    std::wstring typed;
    Text address;
  };
  const Case cases[] = {
      {"a typed address keeps GBK's bytes on every code page", L"http://h/" + kGameWide, "http://h/" + kGame},
      {"a typed address percent-encodes emoji, Thai and Korean as UTF-8", L"h/\xD83D\xDE00\x0E01\xD55C",
       "h/%F0%9F%98%80%E0%B8%81%ED%95%9C"},
      {"a typed address percent-encodes what has only a look-alike", L"h/" + kLookAlikeWide, "h/%C2%B2%C2%A6"},
      {"a typed lone surrogate is the default character", L"h/\xD800/", "h/?/"},
  };
  for (const Case& c : cases) Check(c.name, tarnwick::win32::GbkAddressFromWide(c.typed), c.address);
}

// The window's first showing keeps it on a monitor: the real monitors, the
// real window and its minimum tracking size, read back before the window
// manager has had a say.
void CheckPlacement() {
  Win32Platform platform;
  platform.SetUpProcess();
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
  const RECT work = primary.rcWork;
  const int screenBottom = primary.rcMonitor.bottom;
  struct Case {
    const char* name;
    tarnwick::Rect stored;
    POINT placed;
  };
  const Case cases[] = {
      {"a window at 100000, 100000 comes into the work area's corner",
       {100000, 100000, 100800, 100600},
       {work.right - 800, work.bottom - 600}},
      {"a window at the most a 32-bit position holds comes into the work area",
       {INT32_MAX - 800, INT32_MAX - 600, INT32_MAX, INT32_MAX},
       {work.right - 800, work.bottom - 600}},
      {"a window at the least a 32-bit position holds comes into the work area",
       {INT32_MIN, INT32_MIN, INT32_MIN + 800, INT32_MIN + 600},
       {work.left, work.top}},
      {"a window with part of its title bar on the screen stays where it is",
       {-790, screenBottom - 10, 10, screenBottom + 590},
       {-790, screenBottom - 10}},
  };
  for (const Case& c : cases) {
    const tarnwick::WindowHandle main = platform.CreateMainWindow({50, 50, 850, 650}, "placement");
    platform.MoveWindow(main, c.stored);
    platform.ShowWindow(main, tarnwick::WindowShowing::kNormal);
    RECT rect{};
    GetWindowRect(ToHwnd(main), &rect);
    char placed[64];
    std::snprintf(placed, sizeof placed, "%ld %ld %ld %ld", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%ld %ld 800 600", c.placed.x, c.placed.y);
    Check(c.name, placed, expected);
    platform.DestroyWindow(main);
  }
  // The minimum tracking size applies first: a window stored at no size
  // gets it, and then its place.
  const int least = GetSystemMetrics(SM_CXMINTRACK);
  const tarnwick::WindowHandle main = platform.CreateMainWindow({50, 50, 850, 650}, "placement");
  platform.MoveWindow(main, {100000, 100000, 100000, 100000});
  platform.ShowWindow(main, tarnwick::WindowShowing::kNormal);
  RECT rect{};
  GetWindowRect(ToHwnd(main), &rect);
  CheckTrue("a window stored at no size and on no monitor gets the minimum size, in the work area",
            rect.right - rect.left == least && rect.right == work.right && rect.bottom == work.bottom);
  platform.DestroyWindow(main);
  platform.TearDownProcess();
}

void CheckCaptionAndAddress(const std::wstring& serverUrl) {
  Win32Platform platform;
  tarnwick::Application app(tarnwick::NeedsOf(platform));
  platform.SetUpProcess();
  CheckTrue("the program's window is created", app.CreateMainWindow());
  HWND main = ToHwnd(app.mainWindow().NativeHandle());
  const tarnwick::WindowHandle view = app.gameView().NativeHandle();
  IDispatch* sink = platform.BrowserOf(view)->EventSink();
  const CodePageTitles& titles = *TitlesHere();
  // The caption as the window system holds it, and as another program
  // asking the window for its text gets it.
  auto caption = [&] {
    wchar_t buffer[1024] = {};
    GetWindowTextW(main, buffer, 1024);
    wchar_t asked[1024] = {};
    SendMessageW(main, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(asked));
    return std::wstring(buffer) == asked ? std::wstring(buffer) : L"(differs) " + std::wstring(asked);
  };

  CheckWide("the design caption", caption(), kSuffixWide.substr(2));
  Event(DISPID_TITLECHANGE).Bstr(L"Game " + kGameWide).SendTo(sink);
  CheckWide("inside TitleChange the title is the event's", caption(), titles.gameWide + kSuffixWide);
  Check("outside TitleChange the title is the browser's LocationName", app.gameView().Title(),
        platform.PageTitle(view));
  Event(DISPID_TITLECHANGE).Bstr(L"Game " + kGameWide).SendTo(sink);
  CheckWide("the same title again gives the same caption", caption(), titles.gameWide + kSuffixWide);
  Event(DISPID_TITLECHANGE).Bstr(kCafeWide).SendTo(sink);
  CheckWide("a title with an accent, as the code page holds it", caption(), titles.cafeWide + kSuffixWide);
  Event(DISPID_TITLECHANGE).Bstr(L"Game " + kEmojiWide).SendTo(sink);
  CheckWide("an emoji in a title is one default character", caption(), L"Game ?" + kSuffixWide);
  Event(DISPID_TITLECHANGE).Bstr(L"").SendTo(sink);
  CheckWide("an empty title gives the suffix alone", caption(), kSuffixWide);
  Event(DISPID_TITLECHANGE).Bstr(kForeignWide).SendTo(sink);
  CheckWide("a title the code page lacks shows its default characters", caption(), L"??" + kSuffixWide);
  Event(DISPID_TITLECHANGE).Bstr(std::wstring(L"Game\0tail", 9)).SendTo(sink);
  CheckWide("a title's NUL ends the title, and the suffix follows", caption(), L"Game" + kSuffixWide);
  Event(DISPID_TITLECHANGE).Bstr(kForeignWide).SendTo(sink);

  // The control navigates asynchronously: let it run until it reports the
  // new address, for five seconds at most.
  const Text target = tarnwick::win32::WideToGbk(serverUrl.data(), serverUrl.size());
  platform.Navigate(view, target);
  for (const ULONGLONG end = GetTickCount64() + 5000; platform.PageAddress(view) != target && GetTickCount64() < end;) {
    MSG pending;
    while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  const Text location = platform.PageAddress(view);
  Check("after a navigation the browser reports the address", location, target);
  Event(DISPID_NAVIGATECOMPLETE2).Dispatch(nullptr).BstrByReference(L"http://127.0.0.1/other").SendTo(sink);
  Event(DISPID_DOCUMENTCOMPLETE).Dispatch(nullptr).BstrByReference(L"http://127.0.0.1/other").SendTo(sink);
  Check("outside the navigation events the address is the browser's LocationURL", app.gameView().Address(), location);

  VARIANT_BOOL cancel = VARIANT_FALSE;
  IDispatch* newBrowser = nullptr;
  Event(DISPID_NEWWINDOW2).DispatchOut(&newBrowser).BoolOut(&cancel).SendTo(sink);
  CheckTrue("a new window is allowed, with no browser supplied", cancel == VARIANT_FALSE && newBrowser == nullptr);
  CheckWide("a new window leaves the caption", caption(), L"??" + kSuffixWide);

  SendMessageA(main, WM_CLOSE, 0, 0);
  CheckTrue("closing destroys the window", !IsWindow(main));
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) break;
    DispatchMessageA(&message);
  }
  platform.TearDownProcess();
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring url = arguments != nullptr && count > 1 ? arguments[1] : L"http://127.0.0.1/";
  LocalFree(arguments);
  std::printf("code page %u\n", GetACP());
  if (TitlesHere() == nullptr) {
    std::printf("FAIL no expectations for this code page\n");
    return 1;
  }
  CheckTypedAddresses();
  CheckPlacement();
  CheckSinkDecoding();
  CheckCaptionAndAddress(url);
  std::printf("%d failures\n", tarnwick::e2e::Failures());
  return tarnwick::e2e::Failures();
}
