// The crossing between the GBK of a profile's names and values and the UTF-8
// text the profile code reads a UTF-16 file as. The profile format is the
// same on every system and lives here; the crossing is the system's own
// conversion (iconv on Linux, code page 936 on Windows), so each backend
// defines these two functions once (platform/linux/settings/profile_gbk.cpp,
// platform/win32/settings/profile_gbk.cpp) and builds the profile code into
// its own library with them. A character that the other side cannot hold
// becomes one '?', as Windows' ANSI profile functions give it.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::profile {

std::string Utf8FromGbk(std::string_view gbk);
std::string GbkFromUtf8(std::string_view utf8);

}  // namespace tarnwick::profile
