/*
 * Plays the window system, the browser view and the settings file in memory, logging the
 * operations it is asked for as lines of text that tests compare. Window state sits in a map keyed
 * by handle, and the events a real system would send are raised by direct calls through events_.
 * Handlers therefore run nested inside the call that caused them and may call back in, so state is
 * generally updated before an event or hook runs. Tests set failures, answers and hooks
 * beforehand, then look at the log and the remaining state.
 */
#include "memory_platform.h"

#include <cctype>

namespace tarnwick::testing {
namespace {

const char* CommandName(ShowCommand command) {
  switch (command) {
    case ShowCommand::kShowNormal: return "SW_SHOWNORMAL";
    case ShowCommand::kRestore: return "SW_RESTORE";
    case ShowCommand::kShow: return "SW_SHOW";
    case ShowCommand::kShowMinimized: return "SW_SHOWMINIMIZED";
    case ShowCommand::kMinimize: return "SW_MINIMIZE";
    case ShowCommand::kMaximize: return "SW_MAXIMIZE";
  }
  // Reached only by a value outside the enumerators. Leaving out a default case lets the compiler
  // warn when a new enumerator has no name here.
  return "?";
}

std::string Hex(std::uintptr_t value) {
  char buffer[32];
  // The cast matches the argument to %llX whatever the width of uintptr_t. Digits come out in
  // upper case without padding, such as 0x101.
  std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
  return buffer;
}

bool SameName(const Text& a, const Text& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Bytes above 0x7F, as in Chinese text, are negative where char is signed, and tolower is
    // undefined for such values without the cast.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// Writes the extent, not the right and bottom edges: {10, 20, 110, 70} becomes "10 20 100 50".
std::string Describe(const Rect& rect) {
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + " " +
         std::to_string(rect.Height());
}

std::vector<std::string> MemoryPlatform::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& call : calls) {
    // Searching backwards from position 0 can match only at the start, so a prefix occurring later
    // in a line does not count. An empty prefix matches every call.
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  }
  return matching;
}

void MemoryPlatform::Close() {
  Record("Close");
  // A refused close query leaves the window and its children as they are.
  if (events_->OnMainWindowCloseQuery()) DestroyWindow(kMainHandle);
}

// The result points into settingsFile, so it should be used before the next write, which may move
// the entries. Null means there is no file, section or key, while an empty stored value gives a
// valid pointer.
const Text* MemoryPlatform::StoredValue(const Text& section, const Text& key) const {
  if (!settingsFile) return nullptr;
  for (const auto& [name, entries] : *settingsFile) {
    if (!SameName(name, section)) continue;
    for (const auto& [entryKey, value] : entries) {
      if (SameName(entryKey, key)) return &value;
    }
  }
  return nullptr;
}

void MemoryPlatform::SetUpProcess() { Record("SetUpProcess"); }
void MemoryPlatform::TearDownProcess() { Record("TearDownProcess"); }

int MemoryPlatform::RunMessageLoop() {
  Record("RunMessageLoop");
  // The session hook plays what happens while messages are pumped. The exit code is read after it,
  // so a PostQuit made inside it decides the result.
  if (session) session();
  return quitCode;
}

void MemoryPlatform::PostQuit(int exitCode) {
  Record("PostQuit " + std::to_string(exitCode));
  quitCode = exitCode;
}

void MemoryPlatform::ShowFatalError(const Text& title, const Text& text) {
  Record("ShowFatalError " + title + " " + text);
}

WindowHandle MemoryPlatform::CreateMainWindow(const Rect& outer, const Text& text) {
  Record("CreateMainWindow " + Describe(outer) + " " + text);
  // The attempt is logged before the failure, so tests can see that creation was tried even when
  // it yields 0.
  if (failMainWindow) return 0;
  windows_[kMainHandle] = Window{outer, outer};
  caption = text;
  return kMainHandle;
}

WindowHandle MemoryPlatform::CreateLabel(WindowHandle, const Rect& rect) {
  Record("CreateLabel " + Describe(rect));
  if (failLabel) return 0;
  windows_[kLabelHandle] = Window{rect, rect};
  return kLabelHandle;
}

WindowHandle MemoryPlatform::CreateWebView(WindowHandle, const Rect& rect) {
  Record("CreateWebView " + Describe(rect));
  // The hook runs before the view is entered in the map, so code called from it meets a program
  // whose view does not exist yet.
  if (duringCreation) duringCreation();
  if (failWebView) return 0;
  windows_[kViewHandle] = Window{rect, rect};
  return kViewHandle;
}

void MemoryPlatform::DestroyWindow(WindowHandle window) {
  Record("DestroyWindow " + Hex(window));
  if (window != kMainHandle) {
    windows_.erase(window);
    return;
  }
  // The first event comes while the windows can still be queried, the second when the main window
  // and its children are gone. Swapping these steps would leave handlers of the first with empty
  // rectangles.
  events_->OnMainWindowBeingDestroyed();
  windows_.clear();
  events_->OnMainWindowDestroyed();
}

Rect MemoryPlatform::WindowRect(WindowHandle window) {
  const auto found = windows_.find(window);
  // Looking up with find keeps a query about a missing window from creating an entry, as
  // operator[] would.
  return found == windows_.end() ? Rect{} : found->second.rect;
}

void MemoryPlatform::Place(const Rect& rect) {
  Window& main = windows_[kMainHandle];
  const Rect before = main.rect;
  // The new rectangle is stored before the events, so a handler that asks for it gets the present
  // one. Going from 800 x 600 to 1024 x 768 at the same corner raises only the size event.
  main.rect = rect;
  if (rect.left != before.left || rect.top != before.top) events_->OnMainWindowMoved();
  if (rect.Width() != before.Width() || rect.Height() != before.Height()) events_->OnMainWindowSizeChanged();
}

void MemoryPlatform::MoveWindow(WindowHandle window, const Rect& outer) {
  Record("MoveWindow " + Hex(window) + " " + Describe(outer));
  if (window != kMainHandle) {
    windows_[window].rect = outer;
    return;
  }
  Window& main = windows_[kMainHandle];
  // normalRect is what a restore returns to, so a move made while minimised or maximised must not
  // overwrite it.
  if (!main.iconic && !main.zoomed) main.normalRect = outer;
  Place(outer);
}

void MemoryPlatform::SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) {
  Record("SetWindowPosition " + Hex(window) + " " + std::to_string(left) + " " + std::to_string(top));
  Rect rect = windows_[window].rect;
  rect = {left, top, left + rect.Width(), top + rect.Height()};
  windows_[window].normalRect = rect;
  Place(rect);
}

Size MemoryPlatform::FrameAllowance(WindowHandle) { return frame; }

void MemoryPlatform::SetCaption(WindowHandle window, const Text& text) {
  Record("SetCaption " + Hex(window) + " " + text);
  caption = text;
  // Runs after the caption is stored but before the caller gets control back, which lets a test
  // close the window in the middle of a title event.
  if (afterCaption) afterCaption();
}

void MemoryPlatform::ShowUnit(WindowHandle window, bool visible) {
  Record(std::string(visible ? "SW_SHOWNA " : "SW_HIDE ") + Hex(window));
  windows_[window].visible = visible;
}

void MemoryPlatform::Activate() {
  if (active_) return;
  // Set before the event is raised, so a handler that shows the window again does not cause a
  // second activation.
  active_ = true;
  events_->OnMainWindowActivated(true);
}

void MemoryPlatform::ShowWindow(WindowHandle window, ShowCommand command) {
  Record(std::string(CommandName(command)) + " " + Hex(window));
  Window& main = windows_[window];
  main.visible = true;
  switch (command) {
    case ShowCommand::kShow: Activate(); break;
    case ShowCommand::kShowNormal:
    case ShowCommand::kRestore:
      // The flags change before Place, so a handler of the size event already sees the window as
      // neither minimised nor maximised.
      main.iconic = main.zoomed = false;
      Place(main.normalRect);
      Activate();
      break;
    case ShowCommand::kShowMinimized:
    case ShowCommand::kMinimize:
      main.iconic = true;
      // The small rectangle raises the usual size event, so layout runs for it too. normalRect
      // keeps the earlier place for a restore.
      Place(minimisedRect);
      // kMinimize is the one command here that does not activate the window.
      if (command == ShowCommand::kShowMinimized) Activate();
      break;
    case ShowCommand::kMaximize:
      main.iconic = false;
      main.zoomed = true;
      Place({0, 0, screen.width, screen.height});
      Activate();
      break;
  }
}

bool MemoryPlatform::IsVisible(WindowHandle window) { return windows_[window].visible; }
bool MemoryPlatform::IsMinimised(WindowHandle window) { return windows_[window].iconic; }
bool MemoryPlatform::IsMaximised(WindowHandle window) { return windows_[window].zoomed; }
void MemoryPlatform::PaintNow(WindowHandle window) { Record("PaintNow " + Hex(window)); }
Size MemoryPlatform::PrimaryScreenSize() { return screen; }

void MemoryPlatform::SetWebViewOffline(WindowHandle, bool offline) {
  Record(std::string("Offline ") + (offline ? "true" : "false"));
}
void MemoryPlatform::SetWebViewSilent(WindowHandle, bool silent) {
  Record(std::string("Silent ") + (silent ? "true" : "false"));
}
void MemoryPlatform::SetWebViewTextSize(WindowHandle, int size) { Record("TextSize " + std::to_string(size)); }

void MemoryPlatform::Navigate(WindowHandle, const Text& address) {
  Record("Navigate \"" + address + "\"");
  // Merely remembers the address, which PageAddress then returns. No navigation event is raised,
  // so tests that need one call the handler themselves.
  navigatedTo = address;
}

Text MemoryPlatform::PageAddress(WindowHandle) { return navigatedTo; }
Text MemoryPlatform::PageTitle(WindowHandle) { return pageTitle; }

bool MemoryPlatform::RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) {
  Record("RegisterHotKey " + Hex(window) + " " + std::to_string(id) + " " + std::to_string(flags) + " " +
         std::to_string(keyCode));
  // Refusal depends on the id alone, and the attempt is already in the log by then.
  return refusedHotkeyIds.count(id) == 0;
}

void MemoryPlatform::SendHotkeyFeedback(WindowHandle target, std::uint32_t id) {
  Record("SendHotkeyFeedback " + Hex(target) + " " + std::to_string(id));
  // Feedback to another target is just logged. The label must also still exist, so nothing is
  // delivered once the main window's destruction has emptied the map.
  if (target == kLabelHandle && windows_.count(kLabelHandle)) events_->OnHotkeyLabelFeedback();
}

std::optional<Text> MemoryPlatform::RunPrompt(const PromptRequest& request) {
  Record("RunPrompt " + request.caption + " " + request.prompt + " \"" + request.initialText + "\"");
  promptCaptions.push_back(request.caption);
  promptInitialTexts.push_back(request.initialText);
  if (promptAnswers.empty()) return std::nullopt;
  // The answer is taken off the queue before it is called, since it may open another prompt, which
  // must find the next answer and not this one.
  auto answer = std::move(promptAnswers.front());
  promptAnswers.pop_front();
  return answer(request);
}

void MemoryPlatform::SendKeyEvent(std::uint8_t keyCode, bool release) {
  Record(std::string(release ? "KeyUp " : "KeyDown ") + std::to_string(keyCode));
}

std::int16_t MemoryPlatform::KeyCodeOfCharacter(char character) {
  // A US layout: letters give their capital's code, capitals with Shift.
  const auto c = static_cast<unsigned char>(character);
  // The low byte is the key and 0x100 marks Shift: 'a' gives 65, 'A' gives 0x141 and '7' gives 55,
  // while a character of no such kind gives -1.
  if (std::islower(c)) return static_cast<std::int16_t>(std::toupper(c));
  if (std::isupper(c)) return static_cast<std::int16_t>(0x100 | c);
  if (std::isdigit(c)) return static_cast<std::int16_t>(c);
  return -1;
}

Text MemoryPlatform::ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) {
  Record("ReadItem " + section + " " + key + " \"" + defaultText + "\" " + std::to_string(maxLength));
  const Text* stored = StoredValue(section, key);
  Text value = stored ? *stored : defaultText;
  // The limit counts bytes and applies to the default as well as to a stored value: with a limit
  // of 3, "Title" becomes "Tit".
  if (value.size() > maxLength) value.resize(maxLength);
  return value;
}

bool MemoryPlatform::WriteItem(const Text& section, const Text& key, const Text& value) {
  Record("WriteItem " + section + " " + key + " \"" + value + "\"");
  // The first write creates the file, even if the test started without one.
  if (!settingsFile) settingsFile.emplace();
  auto& sections = *settingsFile;
  for (auto& [name, entries] : sections) {
    if (!SameName(name, section)) continue;
    for (auto& [entryKey, entryValue] : entries) {
      if (SameName(entryKey, key)) {
        // Names match regardless of case, so the entry keeps its first spelling and place and only
        // the value changes.
        entryValue = value;
        return true;
      }
    }
    entries.emplace_back(key, value);
    return true;
  }
  sections.push_back({section, {{key, value}}});
  return true;
}

}  // namespace tarnwick::testing
