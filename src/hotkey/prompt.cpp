#include "hotkey/prompt.h"

namespace tarnwick {

bool PromptForText(ModalPrompt& modalPrompt, const Text& prompt, const std::optional<Text>& title,
                   const std::optional<Text>& initialText, Text& receivingText, std::optional<InputMode> inputMode) {
  PromptRequest request;
  request.caption = title && !title->empty() ? *title : Text(kPromptDefaultCaption);
  request.prompt = prompt;
  request.initialText = initialText.value_or(Text{});
  request.masked = inputMode == InputMode::kMasked;
  std::optional<Text> entered = modalPrompt.RunPrompt(request);
  if (!entered) return false;
  receivingText = std::move(*entered);
  return true;
}

}  // namespace tarnwick
