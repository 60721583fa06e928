// The seam between Tarnwick's portable core and a native backend.
//
// The core (app/, view/, settings/, hotkey/) holds every rule of the program
// and calls only the services below. A backend (win32/, gtk/, or the
// in-memory platform of the unit tests) implements `Platform` and hands the
// native notifications back through `PlatformEvents`, synchronously, on the
// GUI thread: a move of the main window reports its move and size change
// during the `MoveWindow` call, a press of a registered hotkey arrives as
// `OnHotkeyPressed` with its id, and so on.
//
// Texts are byte strings in the ANSI code page (GBK on Linux). Geometry is in
// pixels: screen coordinates for the main window's outer frame, the main
// window's client coordinates for a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {

using Text = std::string;

// A native window handle as the program passes it around: 32 bits wide.
using WindowHandle = std::uint32_t;

// The modifier flags of a hotkey registration, valued as Windows'
// RegisterHotKey takes them.
inline constexpr unsigned kModAlt = 1;      // MOD_ALT
inline constexpr unsigned kModControl = 2;  // MOD_CONTROL
inline constexpr unsigned kModShift = 4;    // MOD_SHIFT
inline constexpr unsigned kModWin = 8;      // MOD_WIN

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  // Differences wrap in 32 bits, as the native window system computes them.
  std::int32_t Width() const { return Wrap(std::uint32_t(right) - std::uint32_t(left)); }
  std::int32_t Height() const { return Wrap(std::uint32_t(bottom) - std::uint32_t(top)); }
  friend bool operator==(const Rect&, const Rect&) = default;

 private:
  static std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
};

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The ways the core shows or changes the state of the main window; each is
// named after the Windows show command it stands for.
enum class ShowCommand {
  kShowNormal,     // SW_SHOWNORMAL: restore and activate
  kRestore,        // SW_RESTORE
  kShow,           // SW_SHOW: show active in its current rectangle
  kShowMinimized,  // SW_SHOWMINIMIZED: show minimised and active
  kMinimize,       // SW_MINIMIZE
  kMaximize,       // SW_MAXIMIZE
};

// What the one-line prompt shows. The owner, the placement and the modal loop
// are the backend's: the prompt is owned by the program's active window, or
// by none when the program is in the background, and centred on the screen.
struct PromptRequest {
  Text caption;
  Text prompt;
  Text initialText;
  bool masked = false;
};

// Notifications a backend hands to the core. Every call happens on the GUI
// thread, while the native notification is being handled.
class PlatformEvents {
 public:
  // The main window's position changed (WM_MOVE).
  virtual void OnMainWindowMoved() = 0;
  // The main window got a size notification: resized, minimised, maximised
  // or restored (WM_SIZE).
  virtual void OnMainWindowSizeChanged() = 0;
  // The main window became active or inactive (WM_ACTIVATE).
  virtual void OnMainWindowActivated(bool active) = 0;
  // The user or the system asks to close the main window. The answer is
  // whether it may close; the program never refuses.
  virtual bool OnMainWindowCloseQuery() = 0;
  // The main window is being destroyed; it and its units still exist.
  virtual void OnMainWindowBeingDestroyed() = 0;
  // The main window and its units are gone.
  virtual void OnMainWindowDestroyed() = 0;

  // A hotkey that RegisterHotkey registered was pressed, or repeats while
  // held; also while a prompt runs its loop.
  virtual void OnHotkeyPressed(std::uint32_t id) = 0;
  // The hotkey label received the feedback of a hotkey press.
  virtual void OnHotkeyLabelFeedback() = 0;

  // The web view is about to navigate (true lets it go ahead), has
  // navigated, or has its document complete; each comes with its address.
  virtual bool OnGameViewBeforeNavigate(const Text& address) = 0;
  virtual void OnGameViewNavigateComplete(const Text& address) = 0;
  virtual void OnGameViewDocumentComplete(const Text& address) = 0;
  // The page's status-bar text changed.
  virtual void OnGameViewStatusTextChanged(const Text& text) = 0;
  // The page reported its title; every report, also a repeated one.
  virtual void OnGameViewTitleChanged(const Text& title) = 0;
  // The page asks for a new window. True allows it; the view supplies no
  // browser for it, so it never opens inside the view.
  virtual bool OnGameViewNewWindow() = 0;

 protected:
  ~PlatformEvents() = default;
};

// The native services the core calls.
class Platform {
 public:
  virtual ~Platform() = default;

  // Where the backend delivers its notifications; set once, before anything
  // else is called.
  virtual void SetEventSink(PlatformEvents* events) = 0;

  // Process start and end: the GUI thread's OLE apartment and the program's
  // folder as current directory, and their undoing.
  virtual void InitializeProcess() = 0;
  virtual void UninitializeProcess() = 0;
  // Retrieves and dispatches messages until the quit message; gives its
  // value, the exit code.
  virtual int RunMessageLoop() = 0;
  // Posts the quit message with the exit code.
  virtual void PostQuit(int exitCode) = 0;
  // The message box of a fatal error: no owner, the error icon, an OK button.
  virtual void ShowFatalError(const Text& title, const Text& text) = 0;

  // The main window, created hidden at `outer` with its caption, styles,
  // icons and font. 0 when it cannot be created.
  virtual WindowHandle CreateMainWindow(const Rect& outer, const Text& caption) = 0;
  // The hidden label's window, a child of the main window. 0 on failure.
  virtual WindowHandle CreateLabel(WindowHandle parent, const Rect& rect) = 0;
  // The web view's window with its embedded browser, a child of the main
  // window filled by the browser. 0 when the browser cannot be embedded;
  // its window is destroyed then.
  virtual WindowHandle CreateWebView(WindowHandle parent, const Rect& rect) = 0;
  virtual void DestroyWindow(WindowHandle window) = 0;

  // The outer rectangle: screen coordinates for the main window, the main
  // window's client coordinates for a unit.
  virtual Rect WindowRect(WindowHandle window) = 0;
  // Moves and sizes to the outer rectangle, with repainting.
  virtual void MoveWindow(WindowHandle window, const Rect& outer) = 0;
  // Moves the main window's frame to (left, top) without resizing,
  // restacking or activating it.
  virtual void SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) = 0;
  // What the main window's frame adds to its client area: outer size minus
  // client size, of the window in its normal state.
  virtual Size FrameAllowance(WindowHandle window) = 0;
  virtual void SetCaption(WindowHandle window, const Text& caption) = 0;
  // Shows a unit without activating it (SW_SHOWNA) or hides it (SW_HIDE).
  virtual void ShowUnit(WindowHandle window, bool visible) = 0;
  virtual void ShowWindow(WindowHandle window, ShowCommand command) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  virtual bool IsZoomed(WindowHandle window) = 0;
  // Lets pending painting of the window happen now (UpdateWindow).
  virtual void UpdateWindow(WindowHandle window) = 0;
  // The primary screen's size in pixels.
  virtual Size PrimaryScreenSize() = 0;

  // The embedded browser. Offline, silent and the text size are set once at
  // creation, in that order, before any page exists.
  virtual void SetWebViewOffline(WindowHandle view, bool offline) = 0;
  virtual void SetWebViewSilent(WindowHandle view, bool silent) = 0;
  virtual void SetWebViewTextSize(WindowHandle view, int size) = 0;
  virtual void Navigate(WindowHandle view, const Text& address) = 0;
  virtual Text LocationUrl(WindowHandle view) = 0;
  virtual Text LocationName(WindowHandle view) = 0;

  // The system-wide hotkey. Registers the combination of kMod* flags and a
  // virtual-key code for the window: each press, and each key repeat, is
  // then reported with `PlatformEvents::OnHotkeyPressed(id)`. False when the
  // system refuses it.
  virtual bool RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) = 0;
  // Hands the press of hotkey `id` to the window that takes its feedback and
  // returns once that window has handled it; the hotkey label reports it with
  // `PlatformEvents::OnHotkeyLabelFeedback`.
  virtual void SendHotkeyFeedback(WindowHandle target, std::uint32_t id) = 0;

  // Runs the modal prompt. The entry field's text when it ends with OK,
  // nothing when it is cancelled.
  virtual std::optional<Text> RunPrompt(const PromptRequest& request) = 0;

  // Synthesized keyboard input (keybd_event), queued for the message loop.
  virtual void SendKeyEvent(std::uint8_t virtualKey, bool release) = 0;
  // The virtual-key code of a character under the keyboard layout, with the
  // shift state in the high byte (VkKeyScanA).
  virtual std::int16_t VirtualKeyOfCharacter(char character) = 0;

  // The Windows system directory, from a buffer of `bufferSize` bytes;
  // nothing when it cannot be had.
  virtual std::optional<Text> SystemDirectory(std::size_t bufferSize) = 0;
  // The profile functions. A null default is no default at all; the result
  // holds at most bufferSize - 1 bytes.
  virtual Text GetProfileString(const Text& section, const Text& key, const Text* defaultText,
                                std::size_t bufferSize, const Text& path) = 0;
  virtual bool WriteProfileString(const Text& section, const Text& key, const Text& value,
                                  const Text& path) = 0;
};

}  // namespace tarnwick
