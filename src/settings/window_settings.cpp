#include "settings/window_settings.h"

#include "settings/settings_file.h"

namespace tarnwick {
namespace {

constexpr int kModifierCodeCtrl = 1;
constexpr int kVirtualKeyF1 = 112;

// Reads the property, then stores its decimal text: the value is taken at
// the moment it is written.
template <typename ReadProperty>
void SaveIntegerProperty(Platform& platform, const SettingsKey& key, ReadProperty read) {
  const Text value = IntegerToText(read());
  WriteSettingsItem(platform, kSettingsSection, key.name, value);
}

}  // namespace

void OnMainWindowCreated(const WindowRestore& restore) {
  Platform& platform = restore.platform;
  MainWindow& window = restore.mainWindow;
  const WindowHandle h = window.NativeHandle();
  const WindowHandle l = restore.hotkeyLabel.NativeHandle();
  restore.bindHotkey(h, l, kModifierCodeCtrl, kVirtualKeyF1);
  const std::int32_t left = ReadIntegerSetting(platform, kLeftKey);
  const std::int32_t top = ReadIntegerSetting(platform, kTopKey);
  const std::int32_t width = ReadIntegerSetting(platform, kWidthKey);
  const std::int32_t height = ReadIntegerSetting(platform, kHeightKey);
  window.Move(left, top, width, height);
  const Text address = ReadSetting(platform, kAddressKey);
  restore.gameView.Navigate(address);
  const std::int32_t state = ReadIntegerSetting(platform, kStateKey);
  window.SetState(state);
}

void OnMainWindowDestroying(Platform& platform, const MainWindow& mainWindow) {
  SaveIntegerProperty(platform, kStateKey, [&] { return mainWindow.State(); });
  const std::int32_t state = mainWindow.State();
  if (state == kStateMinimised || state == kStateMaximised) return;
  SaveIntegerProperty(platform, kLeftKey, [&] { return mainWindow.Left(); });
  SaveIntegerProperty(platform, kTopKey, [&] { return mainWindow.Top(); });
  SaveIntegerProperty(platform, kHeightKey, [&] { return mainWindow.Height(); });
  SaveIntegerProperty(platform, kWidthKey, [&] { return mainWindow.Width(); });
}

}  // namespace tarnwick
