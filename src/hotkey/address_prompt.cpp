#include "hotkey/address_prompt.h"

#include "app/application.h"
#include "hotkey/prompt.h"
#include "settings/settings_file.h"

namespace tarnwick {

void OnHotkeyFeedback(Application& app) {
  Text entered;
  Text current = app.gameView().Address();
  const bool confirmed = PromptForText(app.platform(), kAddressPromptText, {}, current, entered);
  current.clear();
  // A cancelled prompt changes nothing.
  if (!confirmed) return;
  // The user may have closed the window while an ownerless prompt was open;
  // the address is kept all the same.
  if (app.gameView().Exists()) app.gameView().Navigate(entered);
  WriteSetting(app.platform(), kAddressKey, entered);
}

}  // namespace tarnwick
