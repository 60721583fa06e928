// Where the settings file lies on Windows: in the system directory, under
// the path that the profile functions are given exactly as composed.
//
// The system directory's text ends in a backslash (one is appended when it
// lacks it), and "\trnwk.dll" follows it, so two backslashes stand in a row
// in front of the file name; the profile functions take the path so. When
// the system directory cannot be had, its text is empty and the path is
// "\trnwk.dll": rooted at the current drive, the drive of the program's
// folder. Plain text handling, so that the host's tests can check it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tarnwick::win32 {

// The buffer that GetSystemDirectoryA fills.
inline constexpr std::size_t kSystemDirectoryBufferSize = 260;

// The system directory's text followed by "\trnwk.dll"; `systemDirectory`
// is nothing when the system could not give it.
std::string ComposeSettingsPath(const std::optional<std::string>& systemDirectory);

}  // namespace tarnwick::win32
