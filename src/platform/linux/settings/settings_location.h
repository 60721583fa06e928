// Where the settings file lives on Linux: trnwk.dll in the program's
// configuration folder, $XDG_CONFIG_HOME/tarnwick (~/.config/tarnwick when
// the variable is unset or not absolute). The folder's name is a Linux name
// and is taken as it is: a backslash in it is a character like any other.
#pragma once

#include <optional>
#include <string>

namespace tarnwick::gtk {

// The configuration folder, without a trailing slash; nothing when neither
// XDG_CONFIG_HOME nor the home folder can be had.
std::optional<std::string> ConfigurationFolder();

// The settings file in the configuration folder (in the current folder when
// there is none).
std::string SettingsFilePath();

}  // namespace tarnwick::gtk
