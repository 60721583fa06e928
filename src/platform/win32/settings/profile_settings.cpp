#include "platform/win32/settings/profile_settings.h"

#include <windows.h>

#include "platform/win32/native/debug_log.h"
#include "platform/win32/settings/profile_file.h"
#include "platform/win32/settings/settings_path.h"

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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Text ProfileSettings::ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) {
  const Text path = ComposeSettingsPath(SystemDirectory());
  // As GetPrivateProfileStringA gives it: the stored value, or the default
  // without its trailing blanks; at most maxLength bytes.
  Text value;
  if (std::optional<Text> stored = ReadProfileValue(path, section, key)) {
    value = std::move(*stored);
  } else {
    value = defaultText;
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
  }
  if (value.size() > maxLength) value.resize(maxLength);
  return value;
}

bool ProfileSettings::WriteItem(const Text& section, const Text& key, const Text& value) {
  if (WriteProfileValue(ComposeSettingsPath(SystemDirectory()), section, key, value)) return true;
  // The last call that failed on the way says why.
  DebugError("writing the settings file", GetLastError());
  return false;
}

}  // namespace tarnwick::win32
