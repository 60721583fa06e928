// ProfileSettings: the settings store on the Windows profile functions.
//
// Every read and every write composes the settings file's path anew
// (settings_path.h) from GetSystemDirectoryA and hands it to
// GetPrivateProfileStringA or WritePrivateProfileStringA, which open, read or
// rewrite and close the file each time; nothing is held between two calls.
#pragma once

#include "platform/platform.h"

namespace tarnwick::win32 {

class ProfileSettings final : public SettingsStore {
 public:
  Text ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) override;
  bool WriteItem(const Text& section, const Text& key, const Text& value) override;
};

}  // namespace tarnwick::win32
