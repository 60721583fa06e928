// An in-memory platform for the core's tests: windows, the browser, hotkeys,
// the prompt, the keyboard and the settings file kept in memory, each need
// of platform/platform.h met by a part of its own over one shared state.
// Every call the core makes is recorded as a readable line, named as the
// Windows program does it (RegisterHotKey, SW_SHOWNA, the feedback message
// that SendHotkeyFeedback stands for), and notifications follow the native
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
#include "program/platform_needs.h"

namespace tarnwick::testing {

class MemoryPlatform {
 public:
  static constexpr WindowHandle kMainHandle = 0x101;
  static constexpr WindowHandle kLabelHandle = 0x102;
  static constexpr WindowHandle kViewHandle = 0x103;

  MemoryPlatform() = default;
  MemoryPlatform(const MemoryPlatform&) = delete;
  MemoryPlatform& operator=(const MemoryPlatform&) = delete;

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
  void PressHotkey(std::uint32_t id) { hotkeyEvents_->OnHotkeyPressed(id); }
  void ReportTitle(const Text& title) { viewEvents_->OnGameViewTitleChanged(title); }
  void Activate(bool active) { windowEvents_->OnMainWindowActivated(active); }
  void Close();
  const Text* StoredValue(const Text& section, const Text& key) const;
  Rect RectOf(WindowHandle window) { return windows_[window].rect; }
  bool HasWindow(WindowHandle window) const { return windows_.count(window) != 0; }
  WindowEvents& windowEvents() { return *windowEvents_; }
  BrowserViewEvents& viewEvents() { return *viewEvents_; }
  HotkeyEvents& hotkeyEvents() { return *hotkeyEvents_; }

  // --- The needs, each met apart ---------------------------------------------

  class MemoryProcess final : public Process {
   public:
    explicit MemoryProcess(MemoryPlatform& platform) : p_(platform) {}
    void SetUpProcess() override;
    void TearDownProcess() override;
    int RunMessageLoop() override;
    void PostQuit(int exitCode) override;
    void ShowFatalError(const Text& title, const Text& text) override;

   private:
    MemoryPlatform& p_;
  };

  class MemoryWindows final : public WindowSystem {
   public:
    explicit MemoryWindows(MemoryPlatform& platform) : p_(platform) {}
    void SetEventSink(WindowEvents* events) override { p_.windowEvents_ = events; }
    WindowHandle CreateMainWindow(const Rect& outer, const Text& caption) override;
    WindowHandle CreateHotkeyLabel(WindowHandle parent, const Rect& rect) override;
    void DestroyWindow(WindowHandle window) override;
    Rect WindowRect(WindowHandle window) override;
    void MoveWindow(WindowHandle window, const Rect& outer) override;
    void SetWindowPosition(WindowHandle window, std::int32_t left, std::int32_t top) override;
    Size FrameAllowance(WindowHandle window) override;
    void SetCaption(WindowHandle window, const Text& caption) override;
    void ShowUnit(WindowHandle window, bool visible) override;
    void ShowWindow(WindowHandle window, WindowShowing showing) override;
    bool IsVisible(WindowHandle window) override;
    bool IsMinimised(WindowHandle window) override;
    bool IsMaximised(WindowHandle window) override;
    void PaintNow(WindowHandle window) override;
    Size PrimaryScreenSize() override;

   private:
    // Places the main window and reports what changed, as the window system
    // does.
    void Place(const Rect& rect);
    void Activate();

    MemoryPlatform& p_;
  };

  class MemoryBrowser final : public BrowserView {
   public:
    explicit MemoryBrowser(MemoryPlatform& platform) : p_(platform) {}
    void SetEventSink(BrowserViewEvents* events) override { p_.viewEvents_ = events; }
    WindowHandle CreateWebView(WindowHandle parent, const Rect& rect) override;
    void SetWebViewOffline(WindowHandle view, bool offline) override;
    void SetWebViewSilent(WindowHandle view, bool silent) override;
    void SetWebViewTextSize(WindowHandle view, int size) override;
    void Navigate(WindowHandle view, const Text& address) override;
    Text PageAddress(WindowHandle view) override;
    Text PageTitle(WindowHandle view) override;

   private:
    MemoryPlatform& p_;
  };

  class MemoryHotkeys final : public HotkeyRegistry {
   public:
    explicit MemoryHotkeys(MemoryPlatform& platform) : p_(platform) {}
    void SetEventSink(HotkeyEvents* events) override { p_.hotkeyEvents_ = events; }
    bool RegisterHotkey(WindowHandle window, std::uint32_t id, unsigned flags, unsigned keyCode) override;
    void ForwardPress(WindowHandle target, std::uint32_t id) override;

   private:
    MemoryPlatform& p_;
  };

  class MemoryPrompt final : public ModalPrompt {
   public:
    explicit MemoryPrompt(MemoryPlatform& platform) : p_(platform) {}
    std::optional<Text> RunPrompt(const PromptRequest& request) override;

   private:
    MemoryPlatform& p_;
  };

  class MemoryKeyboard final : public Keyboard {
   public:
    explicit MemoryKeyboard(MemoryPlatform& platform) : p_(platform) {}
    void SendKeyEvent(std::uint8_t keyCode, bool release) override;
    std::int16_t KeyCodeOfCharacter(char character) override;

   private:
    MemoryPlatform& p_;
  };

  class MemorySettings final : public SettingsStore {
   public:
    explicit MemorySettings(MemoryPlatform& platform) : p_(platform) {}
    Text ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) override;
    bool WriteItem(const Text& section, const Text& key, const Text& value) override;

   private:
    MemoryPlatform& p_;
  };

  MemoryProcess process{*this};
  MemoryWindows windows{*this};
  MemoryBrowser browser{*this};
  MemoryHotkeys hotkeys{*this};
  MemoryPrompt prompt{*this};
  MemoryKeyboard keyboard{*this};
  MemorySettings settings{*this};

  // The whole platform where the program takes it, and each need where a
  // part of the core takes only that one.
  operator PlatformNeeds() { return {process, windows, browser, hotkeys, prompt, keyboard, settings}; }
  operator Keyboard&() { return keyboard; }
  operator SettingsStore&() { return settings; }
  operator HotkeyRegistry&() { return hotkeys; }
  operator ModalPrompt&() { return prompt; }

 private:
  struct Window {
    Rect rect;
    Rect normalRect;
    bool visible = false;
    bool iconic = false;
    bool zoomed = false;
  };
  void Record(std::string line) { calls.push_back(std::move(line)); }

  WindowEvents* windowEvents_ = nullptr;
  BrowserViewEvents* viewEvents_ = nullptr;
  HotkeyEvents* hotkeyEvents_ = nullptr;
  std::map<WindowHandle, Window> windows_;
  bool active_ = false;
};

std::string Describe(const Rect& rect);

}  // namespace tarnwick::testing
