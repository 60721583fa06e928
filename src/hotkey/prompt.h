// The modal one-line prompt.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr char kPromptDefaultCaption[] = "请输入：";

enum class InputMode { kPlain, kMasked };

// Shows `prompt` with `initialText` all selected and waits until it closes.
// True when confirmed with OK; only then does `receivingText` take the entry
// field's text.
bool PromptForText(ModalPrompt& modalPrompt, const Text& prompt, const std::optional<Text>& title,
                   const std::optional<Text>& initialText, Text& receivingText,
                   std::optional<InputMode> inputMode = {});

}  // namespace tarnwick
