// Where the settings file lives on Linux.
//
// The program asks for the Windows system directory and composes the path of
// its settings file Windows-style, with backslashes. On Linux the system
// directory is the program's configuration folder, $XDG_CONFIG_HOME/tarnwick
// (~/.config/tarnwick when the variable is unset or not absolute), and a
// composed path is mapped back the way Wine maps DOS paths: backslashes
// become slashes and runs of separators collapse into one, except in the
// configuration folder's own name at the start, which is a Linux name and
// stays as it is (a backslash in it is no separator). A bare file name,
// rooted or not (what is composed when the system directory cannot be had),
// lands in that same folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::gtk {

// The configuration folder, without a trailing slash; nothing when neither
// XDG_CONFIG_HOME nor the home folder can be had.
std::optional<std::string> ConfigurationFolder();

// The file that a Windows-style path names, with `folder` standing for the
// system directory.
std::string FilePathOfWindowsPath(std::string_view windowsPath, std::string_view folder);

// The settings file that a path composed by the program names: the
// configuration folder stands for the system directory (the current folder
// when there is none).
std::string SettingsFilePath(std::string_view windowsPath);

}  // namespace tarnwick::gtk
