/*
 * Builds the settings path from the first absolute folder that the environment or, failing that,
 * the password database gives.
 */
#include "platform/linux/settings/settings_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace tarnwick::gtk {
namespace {

// The user's home folder in the password database; empty when it has none.
std::string HomeInPasswordDatabase() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // A user without an entry gives 0 and a null found, so both are checked.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  // The string lies in buffer, which ends with this call, so it is copied into the result.
  return found->pw_dir;
}

}  // namespace

std::optional<std::string> ConfigurationFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tarnwick";
  const char* variable = std::getenv("HOME");
  std::string home = variable != nullptr ? variable : "";
  if (home.empty() || home[0] != '/') home = HomeInPasswordDatabase();
  if (home.empty() || home[0] != '/') return std::nullopt;
  std::string folder(home);
  // A home of "/" gives "/.config/tarnwick", not "//.config/tarnwick".
  if (folder.back() != '/') folder += '/';
  return folder + ".config/tarnwick";
}

std::string SettingsFilePath() { return ConfigurationFolder().value_or(".") + "/" + kSettingsFileName; }

}  // namespace tarnwick::gtk
