// The Windows profile functions, GetPrivateProfileStringA and
// WritePrivateProfileStringA, for Linux, where the settings file is the same
// bytes as on Windows.
//
// A profile is lines of bytes: "[section]" headers and "key=value" lines.
// Section and key names match without regard to the case of ASCII letters
// (the bytes of a GBK double-byte character match exactly); blanks around
// names and values do not count; a value in matching single or double
// quotes reads without them. Lines the program does not change, and other
// sections, are kept byte for byte. A changed line is written with CR LF;
// a new key goes at the end of its section, a new section at the end of the
// file, and a missing file is created with its folder.
//
// A write replaces the whole file atomically: the new content goes into a
// temporary file beside it, is flushed to the disk and renamed over the old
// one, so a crash or a full disk leaves the earlier file intact. A write that
// cannot be done reports false and changes nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::gtk {

// The value of `key` in `section` of the profile text, as it reads; nothing
// when the section or the key is missing.
std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key);

// The profile text with `key` in `section` set to `value`.
std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value);

// GetPrivateProfileStringA: the stored value, or the default (trailing
// blanks removed; none at all is the empty text) when the file, the section
// or the key is missing; at most bufferSize - 1 bytes.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string* defaultText, std::size_t bufferSize);

// WritePrivateProfileStringA.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace tarnwick::gtk
