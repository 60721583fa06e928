// An in-memory platform for the core's tests: windows, hotkeys, the prompt,
// the keyboard and the settings file kept in memory. Every call the core
// makes is recorded as a readable line, and notifications follow the native
// order (a move reports its move, then its size change, during the call).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tarnwick::testing {

class MemoryPlatform : public Platform, public SettingsStore {
 public:
  static constexpr WindowHandle kMainHandle = 0x101;
  static constexpr WindowHandle kLabelHandle = 0x102;
  static constexpr WindowHandle kViewHandle = 0x103;

  // Scripted answers.
  bool failMainWindow = false;
  bool failLabel = false;
  bool failWebView = false;
  Size screen{1920, 1080};
  Size frame{6, 32};
  Rect minimisedRect{-32000, -32000, -32000 + 160, -32000 + 28};
  std::set<std::uint32_t> refusedHotkeyIds;
  Text pageTitle;
  // Each prompt takes the next answer; without one it is cancelled.
  std::deque<std::function<std::optional<Text>(const PromptRequest&)>> promptAnswers;
  // Runs inside the message loop, standing for the user's session.
  std::function<void()> session;
  // Runs while the web view is being created, before events are released.
  std::function<void()> duringCreation;
  // Runs after each caption is set.
  std::function<void()> afterCaption;
  // The settings file: sections in order, keys in order; nothing before
  // the first write.
  using Section = std::vector<std::pair<Text, Text>>;
  std::optional<std::vector<std::pair<Text, Section>>> settingsFile;

  // What the core did.
  std::vector<std::string> calls;
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  std::vector<Text> promptCaptions;
  std::vector<Text> promptInitialTexts;
  Text caption;
  Text navigatedTo;
  int quitCode = 1000;

  // The user's and the system's actions.
  void PressHotkey(std::uint32_t id) { events_->OnHotkeyPressed(id); }
  void ReportTitle(const Text& title) { events_->OnGameViewTitleChanged(title); }
  void Activate(bool active) { events_->OnMainWindowActivated(active); }
  void Close();
  const Text* StoredValue(const Text& section, const Text& key) const;
  Rect RectOf(WindowHandle window) { return windows_[window].rect; }
  bool HasWindow(WindowHandle window) const { return windows_.count(window) != 0; }
  PlatformEvents& events() { return *events_; }

  // Platform.
  void SetEventSink(PlatformEvents* events) override { events_ = events; }
  void SetUpProcess() override;
  void TearDownProcess() override;
  int RunMessageLoop() override;
  void PostQuit(int exitCode) override;
  void ShowFatalError(const Text& title, const Text& text) override;
  WindowHandle CreateMainWindow(const Rect& outer, const Text& caption) override;
  WindowHandle CreateLabel(WindowHandle parent, const Rect& rect) override;
  WindowHandle CreateWebView(WindowHandle parent, const Rect& rect) override;
  void DestroyWindow(WindowHandle window) override;
  Rect WindowRect(WindowHandle window) override;
  void MoveWindow(WindowHandle window, const Rect& outer) override;
  void SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) override;
  Size FrameAllowance(WindowHandle window) override;
  void SetCaption(WindowHandle window, const Text& caption) override;
  void ShowUnit(WindowHandle window, bool visible) override;
  void ShowWindow(WindowHandle window, ShowCommand command) override;
  bool IsVisible(WindowHandle window) override;
  bool IsMinimised(WindowHandle window) override;
  bool IsMaximised(WindowHandle window) override;
  void PaintNow(WindowHandle window) override;
  Size PrimaryScreenSize() override;
  void SetWebViewOffline(WindowHandle view, bool offline) override;
  void SetWebViewSilent(WindowHandle view, bool silent) override;
  void SetWebViewTextSize(WindowHandle view, int size) override;
  void Navigate(WindowHandle view, const Text& address) override;
  Text PageAddress(WindowHandle view) override;
  Text PageTitle(WindowHandle view) override;
  bool RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) override;
  void SendHotkeyFeedback(WindowHandle target, std::uint32_t id) override;
  std::optional<Text> RunPrompt(const PromptRequest& request) override;
  void SendKeyEvent(std::uint8_t keyCode, bool release) override;
  std::int16_t KeyCodeOfCharacter(char character) override;
  SettingsStore& Settings() override { return *this; }

  // SettingsStore.
  Text ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) override;
  bool WriteItem(const Text& section, const Text& key, const Text& value) override;

 private:
  struct Window {
    Rect rect;
    Rect normalRect;
    bool visible = false;
    bool iconic = false;
    bool zoomed = false;
  };
  void Record(std::string line) { calls.push_back(std::move(line)); }
  // Places the main window and reports what changed, as the window system does.
  void Place(const Rect& rect);
  void Activate();

  PlatformEvents* events_ = nullptr;
  std::map<WindowHandle, Window> windows_;
  bool active_ = false;
};

std::string Describe(const Rect& rect);

}  // namespace tarnwick::testing
