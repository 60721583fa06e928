#include "platform/linux/settings/settings_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"

namespace tarnwick::gtk {

std::optional<std::string> ConfigurationFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tarnwick";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return std::nullopt;
  std::string folder(home);
  if (folder.back() != '/') folder += '/';
  return folder + ".config/tarnwick";
}

std::string SettingsFilePath() {
  return ConfigurationFolder().value_or(".") + "/" + kSettingsFileName;
}

}  // namespace tarnwick::gtk
