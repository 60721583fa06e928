#include "hotkey/address_prompt.h"

#include "hotkey/prompt.h"
#include "settings/settings_file.h"

namespace tarnwick {

void OnHotkeyFeedback(ModalPrompt& modalPrompt, SettingsStore& settings, GameView& gameView) {
  Text entered;
  Text current = gameView.Address();
  const bool confirmed = PromptForText(modalPrompt, kAddressPromptText, {}, current, entered);
  current.clear();
  // A cancelled prompt changes nothing.
  if (!confirmed) return;
  // The user may have closed the window while an ownerless prompt was open;
  // the address is kept all the same.
  if (gameView.Exists()) gameView.Navigate(entered);
  WriteSetting(settings, kAddressKey, entered);
}

}  // namespace tarnwick
