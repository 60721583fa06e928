// A profile file's encoding and its text: which encoding the file's first
// bytes announce, and how a GBK name or value is written in the file's text
// and read back.
//
// A file that starts with a UTF-16 byte-order mark (FF FE little-endian,
// FE FF big-endian) is UTF-16; any other file is in the ANSI code page
// (GBK), a UTF-8 byte-order mark included, whose bytes are then bytes of the
// first line, as Windows reads them. The text of a UTF-16 file is handled as
// UTF-8 (profile_utf16.h); names and values cross to and from it as GBK
// (profile_gbk.h), a
// character that GBK cannot hold reading as '?', as Windows' ANSI profile
// functions give it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::profile {

enum class ProfileEncoding { kAnsi, kUtf16LittleEndian, kUtf16BigEndian };

// What a file's first bytes say of its encoding: the encoding and the size
// of its byte-order mark, which is no part of any line.
struct EncodingMark {
  ProfileEncoding encoding = ProfileEncoding::kAnsi;
  std::size_t size = 0;
};
EncodingMark DetectEncoding(std::string_view firstBytes);

inline bool IsUtf16(ProfileEncoding encoding) { return encoding != ProfileEncoding::kAnsi; }
inline bool IsBigEndian(ProfileEncoding encoding) { return encoding == ProfileEncoding::kUtf16BigEndian; }

// A GBK name or value as the file's text holds it, and back.
std::string ToFileText(ProfileEncoding encoding, std::string_view gbk);
std::string FromFileText(ProfileEncoding encoding, std::string_view text);

}  // namespace tarnwick::profile
