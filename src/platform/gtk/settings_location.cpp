#include "platform/gtk/settings_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

namespace {

// Backslashes become slashes, and runs of separators collapse into one.
std::string WithSlashes(std::string_view windowsPath) {
  std::string path;
  for (char c : windowsPath) {
    if (c == '\\') c = '/';
    if (c == '/' && !path.empty() && path.back() == '/') continue;
    path += c;
  }
  return path;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string FilePathOfWindowsPath(std::string_view windowsPath, std::string_view folder) {
  // The folder given out as the system directory comes back at the start of
  // what the program composes. It is a Linux folder's name, where a
  // backslash is a character like any other, so it stays as it is.
  if (!folder.empty() && windowsPath.size() > folder.size() && windowsPath.starts_with(folder) &&
      IsSeparator(windowsPath[folder.size()])) {
    return std::string(folder) + WithSlashes(windowsPath.substr(folder.size()));
  }
  const std::string path = WithSlashes(windowsPath);
  const std::size_t lastSlash = path.rfind('/');
  if (lastSlash == std::string::npos || lastSlash == 0) {
    const std::string_view name = lastSlash == 0 ? std::string_view(path).substr(1) : std::string_view(path);
    return std::string(folder) + "/" + std::string(name);
  }
  return path;
}

std::string SettingsFilePath(std::string_view windowsPath) {
  return FilePathOfWindowsPath(windowsPath, ConfigurationFolder().value_or("."));
}

}  // namespace tarnwick::gtk
