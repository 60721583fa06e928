// The settings file on Windows, read and written as the GBK bytes it holds
// whatever the system's ANSI code page is. The format and its rules are the
// Linux backend's profile text (profile/profile_text.h),
// which keeps every line it does not change byte for byte; this is the file.
//
// The profile functions (GetPrivateProfileStringA and friends) would pass
// every name and value through the ANSI code page and back, and on a system
// whose code page is not 936 that changes bytes: a file written under a
// Chinese Windows and touched under a Japanese one came back with other
// keys. Here nothing is converted.
//
// As with the profile functions, a write opens the existing file for
// writing first: a read-only file, or one another program holds locked, is
// refused and left as it is, and so is anything that is no file. The new
// content goes into a file beside it, flushed, and is renamed over the old
// one, so that a crash or a full disk leaves the earlier file whole; where
// the rename is not allowed the file is rewritten in place through the
// handle that was opened, as the profile functions rewrite it. A write that
// changes nothing leaves the file untouched. File virtualisation (the
// VirtualStore of a normal user's writes to the system directory) applies
// to these calls as it did to the profile functions'.
//
// No exception leaves these functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::win32 {

// The stored value; nothing when the file, the section or the key is
// missing, or the file cannot be read.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key);

// Stores the value; false when the file was not changed. A section, key or
// value with a line break in it is refused.
bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace tarnwick::win32
