// ProfileSettings: the settings store on Windows.
//
// Every read and every write composes the settings file's path anew
// (settings_path.h) from GetSystemDirectoryA and opens, reads or rewrites
// and closes the file (profile_file.h); nothing is held between two calls.
// Names and values are the GBK bytes the core gives and the file holds, on
// a system of any ANSI code page; the reads and writes mean what
// GetPrivateProfileStringA and WritePrivateProfileStringA meant where the
// code page is 936.
#pragma once

#include "platform/platform.h"

namespace tarnwick::win32 {

class ProfileSettings final : public SettingsStore {
 public:
  Text ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) override;
  bool WriteItem(const Text& section, const Text& key, const Text& value) override;
};

}  // namespace tarnwick::win32
