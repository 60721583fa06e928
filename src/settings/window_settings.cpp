#include "settings/window_settings.h"

#include "settings/settings_file.h"

namespace tarnwick {
namespace {

constexpr int kModifierCodeCtrl = 1;
constexpr int kVirtualKeyF1 = 112;

// Reads the property, then stores its decimal text: the value is taken at
// the moment it is written.
template <typename ReadProperty>
void SaveIntegerProperty(SettingsStore& settings, const SettingsKey& key, ReadProperty read) {
  const Text value = IntegerToText(read());
  WriteSettingsItem(settings, kSettingsSection, key.name, value);
}

}  // namespace

void OnMainWindowCreated(const WindowRestore& restore) {
  SettingsStore& settings = restore.settings;
  MainWindow& window = restore.mainWindow;
  const WindowHandle h = window.NativeHandle();
  const WindowHandle l = restore.hotkeyLabel.NativeHandle();
  restore.bindHotkey(h, l, kModifierCodeCtrl, kVirtualKeyF1);
  const std::int32_t left = ReadIntegerSetting(settings, kLeftKey);
  const std::int32_t top = ReadIntegerSetting(settings, kTopKey);
  const std::int32_t width = ReadIntegerSetting(settings, kWidthKey);
  const std::int32_t height = ReadIntegerSetting(settings, kHeightKey);
  window.Move(left, top, width, height);
  const Text address = ReadSetting(settings, kAddressKey);
  restore.gameView.Navigate(address);
  const std::int32_t state = ReadIntegerSetting(settings, kStateKey);
  window.SetState(state);
}

void OnMainWindowDestroying(SettingsStore& settings, const MainWindow& mainWindow) {
  SaveIntegerProperty(settings, kStateKey, [&] { return mainWindow.State(); });
  const std::int32_t state = mainWindow.State();
  if (state == kStateMinimised || state == kStateMaximised) return;
  SaveIntegerProperty(settings, kLeftKey, [&] { return mainWindow.Left(); });
  SaveIntegerProperty(settings, kTopKey, [&] { return mainWindow.Top(); });
  SaveIntegerProperty(settings, kHeightKey, [&] { return mainWindow.Height(); });
  SaveIntegerProperty(settings, kWidthKey, [&] { return mainWindow.Width(); });
}

}  // namespace tarnwick
