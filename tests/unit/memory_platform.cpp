#include "memory_platform.h"

#include <cctype>

namespace tarnwick::testing {
namespace {

// The transcript names a showing as the Windows program's ShowWindow call
// does it.
const char* ShowingName(WindowShowing showing) {
  switch (showing) {
    case WindowShowing::kNormal: return "SW_SHOWNORMAL";
    case WindowShowing::kRestored: return "SW_RESTORE";
    case WindowShowing::kAsItStands: return "SW_SHOW";
    case WindowShowing::kMinimisedActive: return "SW_SHOWMINIMIZED";
    case WindowShowing::kMinimised: return "SW_MINIMIZE";
    case WindowShowing::kMaximised: return "SW_MAXIMIZE";
  }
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
  if (windowEvents_->OnMainWindowCloseQuery()) windows.DestroyWindow(kMainHandle);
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

void MemoryPlatform::MemoryProcess::SetUpProcess() { p_.Record("SetUpProcess"); }
void MemoryPlatform::MemoryProcess::TearDownProcess() { p_.Record("TearDownProcess"); }

int MemoryPlatform::MemoryProcess::RunMessageLoop() {
  p_.Record("RunMessageLoop");
  if (p_.session) p_.session();
  return p_.quitCode;
}

void MemoryPlatform::MemoryProcess::PostQuit(int exitCode) {
  p_.Record("PostQuit " + std::to_string(exitCode));
  p_.quitCode = exitCode;
}

void MemoryPlatform::MemoryProcess::ShowFatalError(const Text& title, const Text& text) {
  p_.Record("ShowFatalError " + title + " " + text);
}

WindowHandle MemoryPlatform::MemoryWindows::CreateMainWindow(const Rect& outer, const Text& text) {
  p_.Record("CreateMainWindow " + Describe(outer) + " " + text);
  if (p_.failMainWindow) return 0;
  p_.windows_[kMainHandle] = Window{outer, outer};
  p_.caption = text;
  return kMainHandle;
}

WindowHandle MemoryPlatform::MemoryWindows::CreateHotkeyLabel(WindowHandle, const Rect& rect) {
  p_.Record("CreateLabel " + Describe(rect));
  if (p_.failLabel) return 0;
  p_.windows_[kLabelHandle] = Window{rect, rect};
  return kLabelHandle;
}

WindowHandle MemoryPlatform::MemoryBrowser::CreateWebView(WindowHandle, const Rect& rect) {
  p_.Record("CreateWebView " + Describe(rect));
  if (p_.duringCreation) p_.duringCreation();
  if (p_.failWebView) return 0;
  p_.windows_[kViewHandle] = Window{rect, rect};
  return kViewHandle;
}

void MemoryPlatform::MemoryWindows::DestroyWindow(WindowHandle window) {
  p_.Record("DestroyWindow " + Hex(window));
  if (window != kMainHandle) {
    p_.windows_.erase(window);
    return;
  }
  p_.windowEvents_->OnMainWindowBeingDestroyed();
  p_.windows_.clear();
  p_.windowEvents_->OnMainWindowDestroyed();
}

Rect MemoryPlatform::MemoryWindows::WindowRect(WindowHandle window) {
  const auto found = p_.windows_.find(window);
  return found == p_.windows_.end() ? Rect{} : found->second.rect;
}

void MemoryPlatform::MemoryWindows::Place(const Rect& rect) {
  Window& main = p_.windows_[kMainHandle];
  const Rect before = main.rect;
  main.rect = rect;
  if (rect.left != before.left || rect.top != before.top) p_.windowEvents_->OnMainWindowMoved();
  if (rect.Width() != before.Width() || rect.Height() != before.Height()) p_.windowEvents_->OnMainWindowSizeChanged();
}

void MemoryPlatform::MemoryWindows::MoveWindow(WindowHandle window, const Rect& outer) {
  p_.Record("MoveWindow " + Hex(window) + " " + Describe(outer));
  if (window != kMainHandle) {
    p_.windows_[window].rect = outer;
    return;
  }
  Window& main = p_.windows_[kMainHandle];
  if (!main.iconic && !main.zoomed) main.normalRect = outer;
  Place(outer);
}

void MemoryPlatform::MemoryWindows::SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) {
  p_.Record("SetWindowPosition " + Hex(window) + " " + std::to_string(left) + " " + std::to_string(top));
  Rect rect = p_.windows_[window].rect;
  rect = {left, top, left + rect.Width(), top + rect.Height()};
  p_.windows_[window].normalRect = rect;
  Place(rect);
}

Size MemoryPlatform::MemoryWindows::FrameAllowance(WindowHandle) { return p_.frame; }

void MemoryPlatform::MemoryWindows::SetCaption(WindowHandle window, const Text& text) {
  p_.Record("SetCaption " + Hex(window) + " " + text);
  p_.caption = text;
  if (p_.afterCaption) p_.afterCaption();
}

void MemoryPlatform::MemoryWindows::ShowUnit(WindowHandle window, bool visible) {
  p_.Record(std::string(visible ? "SW_SHOWNA " : "SW_HIDE ") + Hex(window));
  p_.windows_[window].visible = visible;
}

void MemoryPlatform::MemoryWindows::Activate() {
  if (p_.active_) return;
  p_.active_ = true;
  p_.windowEvents_->OnMainWindowActivated(true);
}

void MemoryPlatform::MemoryWindows::ShowWindow(WindowHandle window, WindowShowing showing) {
  p_.Record(std::string(ShowingName(showing)) + " " + Hex(window));
  Window& main = p_.windows_[window];
  main.visible = true;
  switch (showing) {
    case WindowShowing::kAsItStands: Activate(); break;
    case WindowShowing::kNormal:
    case WindowShowing::kRestored:
      main.iconic = main.zoomed = false;
      Place(main.normalRect);
      Activate();
      break;
    case WindowShowing::kMinimisedActive:
    case WindowShowing::kMinimised:
      main.iconic = true;
      Place(p_.minimisedRect);
      if (showing == WindowShowing::kMinimisedActive) Activate();
      break;
    case WindowShowing::kMaximised:
      main.iconic = false;
      main.zoomed = true;
      Place({0, 0, p_.screen.width, p_.screen.height});
      Activate();
      break;
  }
}

bool MemoryPlatform::MemoryWindows::IsVisible(WindowHandle window) { return p_.windows_[window].visible; }
bool MemoryPlatform::MemoryWindows::IsMinimised(WindowHandle window) { return p_.windows_[window].iconic; }
bool MemoryPlatform::MemoryWindows::IsMaximised(WindowHandle window) { return p_.windows_[window].zoomed; }
void MemoryPlatform::MemoryWindows::PaintNow(WindowHandle window) { p_.Record("PaintNow " + Hex(window)); }
Size MemoryPlatform::MemoryWindows::PrimaryScreenSize() { return p_.screen; }

void MemoryPlatform::MemoryBrowser::SetWebViewOffline(WindowHandle, bool offline) {
  p_.Record(std::string("Offline ") + (offline ? "true" : "false"));
}
void MemoryPlatform::MemoryBrowser::SetWebViewSilent(WindowHandle, bool silent) {
  p_.Record(std::string("Silent ") + (silent ? "true" : "false"));
}
void MemoryPlatform::MemoryBrowser::SetWebViewTextSize(WindowHandle, int size) {
  p_.Record("TextSize " + std::to_string(size));
}

void MemoryPlatform::MemoryBrowser::Navigate(WindowHandle, const Text& address) {
  p_.Record("Navigate \"" + address + "\"");
  p_.navigatedTo = address;
}

Text MemoryPlatform::MemoryBrowser::PageAddress(WindowHandle) { return p_.navigatedTo; }
Text MemoryPlatform::MemoryBrowser::PageTitle(WindowHandle) { return p_.pageTitle; }

bool MemoryPlatform::MemoryHotkeys::RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags,
                                                   unsigned keyCode) {
  p_.Record("RegisterHotKey " + Hex(window) + " " + std::to_string(id) + " " + std::to_string(flags) + " " +
            std::to_string(keyCode));
  return p_.refusedHotkeyIds.count(id) == 0;
}

void MemoryPlatform::MemoryHotkeys::ForwardPress(WindowHandle target, std::uint32_t id) {
  p_.Record("SendHotkeyFeedback " + Hex(target) + " " + std::to_string(id));
  if (target == kLabelHandle && p_.windows_.count(kLabelHandle)) p_.hotkeyEvents_->OnHotkeyLabelFeedback();
}

std::optional<Text> MemoryPlatform::MemoryPrompt::RunPrompt(const PromptRequest& request) {
  p_.Record("RunPrompt " + request.caption + " " + request.prompt + " \"" + request.initialText + "\"");
  p_.promptCaptions.push_back(request.caption);
  p_.promptInitialTexts.push_back(request.initialText);
  if (p_.promptAnswers.empty()) return std::nullopt;
  auto answer = std::move(p_.promptAnswers.front());
  p_.promptAnswers.pop_front();
  return answer(request);
}

void MemoryPlatform::MemoryKeyboard::SendKeyEvent(std::uint8_t keyCode, bool release) {
  p_.Record(std::string(release ? "KeyUp " : "KeyDown ") + std::to_string(keyCode));
}

std::int16_t MemoryPlatform::MemoryKeyboard::KeyCodeOfCharacter(char character) {
  // A US layout: letters give their capital's code, capitals with Shift.
  const auto c = static_cast<unsigned char>(character);
  if (std::islower(c)) return static_cast<std::int16_t>(std::toupper(c));
  if (std::isupper(c)) return static_cast<std::int16_t>(0x100 | c);
  if (std::isdigit(c)) return static_cast<std::int16_t>(c);
  return -1;
}

Text MemoryPlatform::MemorySettings::ReadItem(const Text& section, const Text& key, const Text& defaultText,
                                              std::size_t maxLength) {
  p_.Record("ReadItem " + section + " " + key + " \"" + defaultText + "\" " + std::to_string(maxLength));
  const Text* stored = p_.StoredValue(section, key);
  Text value = stored ? *stored : defaultText;
  if (value.size() > maxLength) value.resize(maxLength);
  return value;
}

bool MemoryPlatform::MemorySettings::WriteItem(const Text& section, const Text& key, const Text& value) {
  p_.Record("WriteItem " + section + " " + key + " \"" + value + "\"");
  if (!p_.settingsFile) p_.settingsFile.emplace();
  auto& sections = *p_.settingsFile;
  for (auto& [name, entries] : sections) {
    if (!SameName(name, section)) continue;
    for (auto& [entryKey, entryValue] : entries) {
      if (SameName(entryKey, key)) {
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
