// The units and their numbered events, and the table that wires an event to
// its handler. An event without a row does nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tarnwick {

class Application;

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
inline constexpr int kEventBeforeNavigate = 0;    // 即将跳转
inline constexpr int kEventNavigateComplete = 1;  // 跳转完毕
inline constexpr int kEventDocumentComplete = 5;  // 已就绪
inline constexpr int kEventStatusTextChanged = 6; // 状态文本被改变
inline constexpr int kEventTitleChanged = 7;      // 标题被改变
inline constexpr int kEventNewWindow = 9;         // 即将打开新窗口

// HotkeyLabel's event.
inline constexpr int kEventFeedback = 0;

// A handler runs to completion on the GUI thread and returns nothing. The
// feedback event's two integers reach no handler: its handler ignores them.
using Handler = void (*)(Application&);

struct Wiring {
  UnitId unit;
  int event;
  Handler handler;
};

// The whole wiring of the program.
std::span<const Wiring> EventWiring();

}  // namespace tarnwick
