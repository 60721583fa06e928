// The bytes of a UTF-16 profile file and the UTF-8 text the profile code
// reads them as, in either byte order.
//
// The conversion follows the lossless rule of text/unicode.h: a lone
// surrogate in the file reads as its three UTF-8 bytes and is written back
// as the same unit, so that a line the program reads and writes again, the
// key of a changed line among them, keeps the file's units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::profile {

// The code unit of the two bytes at the start of `bytes`, which holds two.
std::uint32_t Utf16UnitOf(std::string_view bytes, bool bigEndian);
// Appends the two bytes of a code unit.
void AppendUtf16Unit(std::string& bytes, std::uint32_t unit, bool bigEndian);

// The UTF-8 text of UTF-16 bytes (a last odd byte is left out), and the
// UTF-16 bytes of UTF-8 text.
std::string Utf8OfUtf16Bytes(std::string_view bytes, bool bigEndian);
std::string Utf16BytesOfUtf8(std::string_view text, bool bigEndian);

}  // namespace tarnwick::profile
