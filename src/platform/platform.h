// The seam between Tarnwick's portable core and a native backend: one small
// interface per need of the core, each in the core's words.
//
//   Process         start-up, the message loop, its end, the fatal box
//   WindowSystem    the main window and its hidden label: geometry, states,
//                   caption; notifications through WindowEvents
//   BrowserView     GameView's embedded browser; notifications through
//                   BrowserViewEvents
//   HotkeyRegistry  the system-wide hotkey and the handing on of its
//                   presses; notifications through HotkeyEvents
//   ModalPrompt     the one-line prompt
//   Keyboard        synthesized key presses and the keyboard layout
//   SettingsStore   the settings file's items
//
// The core (app/, view/, settings/, hotkey/) holds every rule of the program
// and calls only these; the composition root (program/) hands each handler
// the needs it uses and nothing else. A backend (win32/, linux/, or the
// in-memory platform of the unit tests) implements them and hands the native
// notifications back synchronously, on the GUI thread: a move of the main
// window reports its move and size change during the `MoveWindow` call, a
// press of a registered hotkey arrives as `OnHotkeyPressed` with its id, and
// so on.
//
// Texts are byte strings in the ANSI code page (GBK on Linux). Geometry is in
// pixels: screen coordinates for the main window's outer frame, the main
// window's client coordinates for a unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/rect.h"
#include "text/text.h"

namespace tarnwick {

// A native window handle as the program passes it around: 32 bits wide.
using WindowHandle = std::uint32_t;

// The modifier flags of a hotkey registration, as the core's flag table
// gives them.
inline constexpr unsigned kModAlt = 1;
inline constexpr unsigned kModControl = 2;
inline constexpr unsigned kModShift = 4;
inline constexpr unsigned kModWin = 8;

// What the core writes after a page's title in the main window's caption,
// in GBK (——Tarnwick Ctrl+F1设置): the program's own text, which a backend
// may show apart from the title. Byte escapes, so that the bytes are these
// whatever a file's execution character set.
inline constexpr std::string_view kCaptionSuffix = "\xA1\xAA\xA1\xAATarnwick Ctrl+F1\xC9\xE8\xD6\xC3";

// The settings file's name, the same on every system. Where the file lies
// is the backend's.
inline constexpr char kSettingsFileName[] = "trnwk.dll";

// --- Process -----------------------------------------------------------------

class Process {
 public:
  // Start-up, before the first window: readies this thread for the windows,
  // the embedded browser, the hotkey and the prompt, and makes the program's
  // folder the current directory, so that a relative path names the same
  // file however the program was started.
  virtual void SetUpProcess() = 0;
  // After the loop: undoes what SetUpProcess did.
  virtual void TearDownProcess() = 0;
  // Handles the native notifications until PostQuit; gives its exit code.
  virtual int RunMessageLoop() = 0;
  // Ends the loop, and any modal loop of a prompt, with the exit code.
  virtual void PostQuit(int exitCode) = 0;
  // The message box of a fatal error: no owner, the error icon, an OK button.
  virtual void ShowFatalError(const Text& title, const Text& text) = 0;

 protected:
  ~Process() = default;
};

// --- The window system -------------------------------------------------------

// How the core shows the main window or changes its state.
enum class WindowShowing {
  kNormal,           // shown and active in its normal rectangle
  kRestored,         // back from minimised or maximised, and active
  kAsItStands,       // shown and active as it stands
  kMinimisedActive,  // shown minimised, and active
  kMinimised,        // minimised; another window becomes active
  kMaximised,        // maximised and active
};

// What the window system tells the core of the main window.
class WindowEvents {
 public:
  // The main window's position changed.
  virtual void OnMainWindowMoved() = 0;
  // The main window's size changed, or it was minimised, maximised or
  // restored.
  virtual void OnMainWindowSizeChanged() = 0;
  // The main window became active or inactive.
  virtual void OnMainWindowActivated(bool active) = 0;
  // The user or the system asks to close the main window. The answer is
  // whether it may close; the program never refuses.
  virtual bool OnMainWindowCloseQuery() = 0;
  // The main window is being destroyed; it and its units still exist.
  virtual void OnMainWindowBeingDestroyed() = 0;
  // The main window and its units are gone.
  virtual void OnMainWindowDestroyed() = 0;

 protected:
  ~WindowEvents() = default;
};

class WindowSystem {
 public:
  // Where the notifications go; set before anything else is called.
  virtual void SetEventSink(WindowEvents* events) = 0;

  // The main window, created hidden at `outer` with its caption, styles,
  // icons and font. 0 when it cannot be created.
  virtual WindowHandle CreateMainWindow(const Rect& outer, const Text& caption) = 0;
  // The hidden label that takes the hotkey's feedback, a child of the main
  // window. 0 on failure.
  virtual WindowHandle CreateHotkeyLabel(WindowHandle parent, const Rect& rect) = 0;
  // Destroys a window; the main window takes its units with it.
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
  // Shows a unit without activating anything, or hides it.
  virtual void ShowUnit(WindowHandle window, bool visible) = 0;
  virtual void ShowWindow(WindowHandle window, WindowShowing showing) = 0;
  // The main window's state: shown at all, minimised, maximised (a window
  // that is neither is in its normal state).
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual bool IsMinimised(WindowHandle window) = 0;
  virtual bool IsMaximised(WindowHandle window) = 0;
  // Lets the window's pending painting happen now.
  virtual void PaintNow(WindowHandle window) = 0;
  // The primary screen's size in pixels.
  virtual Size PrimaryScreenSize() = 0;

 protected:
  ~WindowSystem() = default;
};

// --- The browser view --------------------------------------------------------

// What the embedded browser tells the core; each comes with its address.
class BrowserViewEvents {
 public:
  // The view is about to navigate (true lets it go ahead), has navigated,
  // or has its document complete.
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
  ~BrowserViewEvents() = default;
};

class BrowserView {
 public:
  // Where the notifications go; set before anything else is called.
  virtual void SetEventSink(BrowserViewEvents* events) = 0;

  // The view's window with its embedded browser, a child of the main window
  // filled by the browser. 0 when the browser cannot be embedded; its window
  // is destroyed then. The window system moves, shows and destroys it.
  virtual WindowHandle CreateWebView(WindowHandle parent, const Rect& rect) = 0;
  // Offline, silent and the text size are set once at creation, in that
  // order, before any page exists.
  virtual void SetWebViewOffline(WindowHandle view, bool offline) = 0;
  virtual void SetWebViewSilent(WindowHandle view, bool silent) = 0;
  virtual void SetWebViewTextSize(WindowHandle view, int size) = 0;
  virtual void Navigate(WindowHandle view, const Text& address) = 0;
  // The address of the page the browser shows now, after redirects, and
  // that page's title as the browser knows it.
  virtual Text PageAddress(WindowHandle view) = 0;
  virtual Text PageTitle(WindowHandle view) = 0;

 protected:
  ~BrowserView() = default;
};

// --- The hotkey --------------------------------------------------------------

// What the hotkey's roads tell the core.
class HotkeyEvents {
 public:
  // A hotkey that RegisterHotkey registered was pressed, or repeats while
  // held; also while a prompt runs its loop.
  virtual void OnHotkeyPressed(std::uint32_t id) = 0;
  // The hotkey label received a press that ForwardPress handed it.
  virtual void OnHotkeyLabelFeedback() = 0;

 protected:
  ~HotkeyEvents() = default;
};

class HotkeyRegistry {
 public:
  // Where the notifications go; set before anything else is called.
  virtual void SetEventSink(HotkeyEvents* events) = 0;

  // Registers the combination of kMod* flags and a key code (F1 is 112) for
  // the window: each press, and each key repeat, is then reported with
  // `HotkeyEvents::OnHotkeyPressed(id)`. False when the system refuses it.
  virtual bool RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) = 0;
  // Hands the press of hotkey `id` to the window that takes its feedback
  // and returns once that window has handled it; the hotkey label reports
  // it with `HotkeyEvents::OnHotkeyLabelFeedback`.
  virtual void ForwardPress(WindowHandle target, std::uint32_t id) = 0;

 protected:
  ~HotkeyRegistry() = default;
};

// --- The prompt --------------------------------------------------------------

// What the one-line prompt shows. The owner, the placement and the modal loop
// are the backend's: the prompt is owned by the program's active window, or
// by none when the program is in the background, and centred on the screen.
struct PromptRequest {
  Text caption;
  Text prompt;
  Text initialText;
  bool masked = false;
};

class ModalPrompt {
 public:
  // Runs the modal prompt. The entry field's text when it ends with OK,
  // nothing when it is cancelled.
  virtual std::optional<Text> RunPrompt(const PromptRequest& request) = 0;

 protected:
  ~ModalPrompt() = default;
};

// --- The keyboard ------------------------------------------------------------

class Keyboard {
 public:
  // A synthesized press or release of the key with the key code (Shift is
  // 16), queued as the user's input is, for the loop to handle later.
  virtual void SendKeyEvent(std::uint8_t keyCode, bool release) = 0;
  // The key code of the key that types a character under the keyboard
  // layout, with the shift state in the high byte; -1 when no key types it.
  virtual std::int16_t KeyCodeOfCharacter(char character) = 0;

 protected:
  ~Keyboard() = default;
};

// --- The settings store ------------------------------------------------------

// The settings file, where the program keeps its items from one run to the
// next. Where the file lies and how it is read and written are the
// backend's. Each call is one complete access to the file: nothing is held
// between two calls, so another program may change the file in between.
class SettingsStore {
 public:
  // The value stored under `key` in `section`, or `defaultText` when the
  // file, the section or the key is missing; a key with an empty value gives
  // the empty text. At most the first `maxLength` bytes come back.
  virtual Text ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) = 0;
  // Stores `value` under `key` in `section`, creating the file and the
  // section when they are missing; an empty value keeps the key with
  // nothing behind its equals sign. False when the file was not changed.
  virtual bool WriteItem(const Text& section, const Text& key, const Text& value) = 0;

 protected:
  ~SettingsStore() = default;
};

}  // namespace tarnwick
