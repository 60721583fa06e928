// The text of a Windows profile (INI) file, read and changed as Windows'
// profile functions read and change it.
//
// A profile is lines: "[section]" headers and "key=value" lines. A line ends
// in CR LF, LF or CR alone. Section and key names match without regard to
// the case of ASCII letters (the bytes of a GBK double-byte character match
// exactly); blanks around names and values do not count; a value in matching
// single or double quotes reads without them. Lines the program does not
// change, and other sections, are kept byte for byte. A changed or new line
// ends as the file's lines do when they all end alike (CR alone, LF alone or
// CR LF), and in CR LF in a new or mixed file. A new key goes at the end of
// its section, a new section at the end of the file.
//
// The file is in the ANSI code page (GBK), or in UTF-16 when it starts with
// a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian); a change
// keeps the file's encoding. Names and values cross to and from a UTF-16
// file as GBK, a character that GBK cannot hold reading as '?', as Windows'
// ANSI profile functions give it. Any other first bytes, a UTF-8 byte-order
// mark among them, are bytes of the first line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::gtk {

// The value (GBK) of `key` in `section` of the profile file's bytes, as it
// reads; nothing when the section or the key is missing.
std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key);

// The profile file's bytes with `key` in `section` set to `value`, in the
// file's encoding and line ends.
std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace tarnwick::gtk
