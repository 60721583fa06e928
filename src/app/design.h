// The fixed design of MainWindow and its two units. Nothing in the settings
// changes it: the window is created from it and moved afterwards.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr Rect kMainWindowDesignRect{50, 50, 50 + 380, 50 + 250};
// Before the first title the caption is the suffix (platform/platform.h)
// without its dash.
inline constexpr std::string_view kMainWindowDesignCaption = kCaptionSuffix.substr(std::string_view("——").size());

// 标签1: exists only to own a window that receives the hotkey's feedback.
inline constexpr Rect kHotkeyLabelDesignRect{0, 0, 40, 24};
inline constexpr bool kHotkeyLabelDesignVisible = false;

// 超文本浏览框1.
inline constexpr Rect kGameViewDesignRect{0, 0, 160, 112};
inline constexpr bool kGameViewDesignVisible = true;
inline constexpr bool kGameViewDesignOffline = false;  // 离线浏览
inline constexpr bool kGameViewDesignSilent = true;    // 静默
inline constexpr int kGameViewDesignTextSize = 2;      // 字体大小: 中等

}  // namespace tarnwick
