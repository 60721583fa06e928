#include "platform/win32/settings/settings_path.h"

#include "platform/platform.h"

namespace tarnwick::win32 {

std::string ComposeSettingsPath(const std::optional<std::string>& systemDirectory) {
  std::string directory = systemDirectory.value_or(std::string{});
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory + '\\' + kSettingsFileName;
}

}  // namespace tarnwick::win32
