// XdgSettings: the settings store on Linux, the profile file that
// settings_location.h names, read and written through profile_file.h. Every
// call finds the folder anew and opens, reads or replaces and closes the
// file; nothing is held between two calls.
#pragma once

#include "platform/platform.h"

namespace tarnwick::gtk {

class XdgSettings final : public SettingsStore {
 public:
  Text ReadItem(const Text& section, const Text& key, const Text& defaultText, std::size_t maxLength) override;
  bool WriteItem(const Text& section, const Text& key, const Text& value) override;
};

}  // namespace tarnwick::gtk
