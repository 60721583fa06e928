// The text of a Windows profile (INI) file, read and changed as Windows'
// profile functions read and change it: the settings file's format on both
// systems, so that the file moves between them byte for byte.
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
//
// A file is read as a stream, a buffer at a time, so that a file of any
// size is read and changed in bounded memory; of a line longer than 64 Ki
// code units only that much is looked at.
//
// The parts, each a job of its own: the encoding (profile_encoding.h), the
// UTF-16 conversion (profile_utf16.h), the lines, names and the one pass
// that finds a key (profile_lines.h), and the planning and making of a
// change (profile_change.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::profile {

// The file's bytes, in order: the number of bytes put into `buffer` (at
// most `size`), 0 at the end, -1 when they cannot be read.
using ProfileSource = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;
// Takes the next bytes of a file being written; false when they cannot be.
using ProfileSink = std::function<bool(std::string_view bytes)>;

// A source that gives `contents`, which must outlive it.
ProfileSource MemorySource(std::string_view contents);

// The value (GBK) of `key` in `section` of the profile, as it reads;
// nothing when the section or the key is missing or the file cannot be
// read. The file is read until the key is found, a buffer at a time.
std::optional<std::string> FindProfileValueIn(const ProfileSource& source, std::string_view section,
                                              std::string_view key);

// A write of a value, planned in one pass over the file and made in a
// second: the file's bytes from `begin` to `end` give way to `bytes`.
struct ProfileChange {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string bytes;
};

// How setting `key` in `section` to `value` changes the file, in its
// encoding and line ends; nothing when the file cannot be read.
std::optional<ProfileChange> PlanProfileChange(const ProfileSource& source, std::string_view section,
                                               std::string_view key, std::string_view value);

// The changed file, from the start of the same file's bytes into `sink`;
// false when the file cannot be read, is shorter than it was, or the sink
// fails.
bool ApplyProfileChange(const ProfileChange& change, const ProfileSource& source, const ProfileSink& sink);

// The same for a file's bytes in memory.
std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section, std::string_view key);
std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace tarnwick::profile
