// The Windows profile functions, GetPrivateProfileStringA and
// WritePrivateProfileStringA, for Linux, where the settings file is the same
// bytes as on Windows. The format is profile_text.h's; this is the file.
//
// A regular file that can be read is a profile, whatever its size: it is
// read as a stream, a buffer at a time, and a write copies it into its
// replacement the same way, so memory stays bounded. Anything else at the
// path (a folder, a FIFO, a device, a socket, a file that may not be read)
// reads as a missing file, so the defaults apply, and a write leaves it
// alone and reports failure. A symbolic link stands for the file that it
// leads to.
//
// A write replaces the file atomically: the new content goes into a
// temporary file beside it, created with the file's mode, flushed to the
// disk and renamed over the old one, so a crash or a full disk leaves the
// earlier file intact. A temporary file left behind by a process that was
// killed goes at the next write that succeeds. A missing file is created with
// its folder. A file without write permission is read-only, as on Windows:
// the write is refused. A write that cannot be done, or whose section, key or
// value holds a line break, reports false and changes nothing.
//
// No exception leaves these functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::gtk {

// GetPrivateProfileStringA: the stored value, or the default (trailing
// blanks removed; none at all is the empty text) when the file, the section
// or the key is missing; at most bufferSize - 1 bytes.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string* defaultText, std::size_t bufferSize);

// WritePrivateProfileStringA.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace tarnwick::gtk
