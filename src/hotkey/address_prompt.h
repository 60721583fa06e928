// Ctrl+F1's handler: the address prompt.
#pragma once

#include "platform/platform.h"
#include "view/game_view.h"

namespace tarnwick {

inline constexpr char kAddressPromptText[] = "请输入游戏网页地址：";

// Asks for the game's address with the present one all selected; a
// confirmed address is shown at once and kept for the next run.
void OnHotkeyFeedback(ModalPrompt& modalPrompt, SettingsStore& settings, GameView& gameView);

}  // namespace tarnwick
