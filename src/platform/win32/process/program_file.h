// The path of the program's own file (GetModuleFileNameW), read into a
// buffer that grows until the whole path fits. Wide, so that no trail byte
// of a double-byte character passes for a backslash.
#pragma once

#include <string>

namespace tarnwick::win32 {

// The full path; empty when it cannot be had.
std::wstring ProgramFilePath();

}  // namespace tarnwick::win32
