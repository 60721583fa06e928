// The units and their numbered events, and the raising of an event.
#pragma once

namespace tarnwick {

enum class UnitId { kMainWindow, kHotkeyLabel, kGameView };

// MainWindow's events.
inline constexpr int kEventCreated = 0;
inline constexpr int kEventCloseQuery = 1;
inline constexpr int kEventDestroying = 2;
inline constexpr int kEventMoved = 3;
inline constexpr int kEventSizeChanged = 4;
inline constexpr int kEventActivated = 5;
inline constexpr int kEventDeactivated = 6;
inline constexpr int kEventFirstActivated = 8;

// GameView's events.
inline constexpr int kEventBeforeNavigate = 0;     // 即将跳转
inline constexpr int kEventNavigateComplete = 1;   // 跳转完毕
inline constexpr int kEventDocumentComplete = 5;   // 已就绪
inline constexpr int kEventStatusTextChanged = 6;  // 状态文本被改变
inline constexpr int kEventTitleChanged = 7;       // 标题被改变
inline constexpr int kEventNewWindow = 9;          // 即将打开新窗口

// HotkeyLabel's event. Its two integers, the hotkey id and 0, reach no
// handler: the one handler ignores them.
inline constexpr int kEventFeedback = 0;

// Runs the handler wired to a unit's event, at once, unless events are held
// back; an event without a handler does nothing.
class EventRaiser {
 public:
  virtual void Raise(UnitId unit, int event) = 0;

 protected:
  ~EventRaiser() = default;
};

}  // namespace tarnwick
