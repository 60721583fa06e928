#include "platform/win32/profile_settings.h"

#include <windows.h>

#include "platform/win32/debug_log.h"
#include "platform/win32/settings_path.h"

namespace tarnwick::win32 {
namespace {

std::optional<Text> SystemDirectory() {
  Text directory(kSystemDirectoryBufferSize, '\0');
  const UINT length = GetSystemDirectoryA(directory.data(), static_cast<UINT>(directory.size()));
  // 0 is a failure; a length that does not fit is the size the buffer lacks.
  if (length == 0 || length >= directory.size()) return std::nullopt;
  directory.resize(length);
  return directory;
}

}  // namespace

Text ProfileSettings::ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) {
  const Text path = ComposeSettingsPath(SystemDirectory());
  // The buffer holds the value and its terminating NUL; an empty default is
  // passed as no default at all.
  Text value(maxLength + 1, '\0');
  const DWORD length =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultText.empty() ? nullptr : defaultText.c_str(),
                               value.data(), static_cast<DWORD>(value.size()), path.c_str());
  value.resize(length);
  return value;
}

bool ProfileSettings::WriteItem(const Text& section, const Text& key, const Text& value) {
  const Text path = ComposeSettingsPath(SystemDirectory());
  if (WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str())) return true;
  DebugError("WritePrivateProfileStringA", GetLastError());
  return false;
}

}  // namespace tarnwick::win32
