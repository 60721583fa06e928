/*
 * Hands each read and write to the profile functions, on the settings file's path.
 */
#include "platform/linux/settings/xdg_settings.h"

#include "platform/linux/settings/profile_file.h"
#include "platform/linux/settings/settings_location.h"

namespace tarnwick::gtk {

Text XdgSettings::ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) {
  // A maxLength of 255 is passed on as 256, one above the caller's limit.
  return ReadProfileString(SettingsFilePath(), section, key, &defaultText, maxLength + 1);
}

bool XdgSettings::WriteItem(const Text& section, const Text& key, const Text& value) {
  return WriteProfileString(SettingsFilePath(), section, key, value);
}

}  // namespace tarnwick::gtk
