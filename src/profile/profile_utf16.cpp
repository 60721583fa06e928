#include "profile/profile_utf16.h"

#include "text/unicode.h"

namespace tarnwick::profile {

std::uint32_t Utf16UnitOf(std::string_view bytes, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  return bigEndian ? (first << 8 | second) : (second << 8 | first);
}

void AppendUtf16Unit(std::string& bytes, std::uint32_t unit, bool bigEndian) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  bytes += bigEndian ? high : low;
  bytes += bigEndian ? low : high;
}

std::string Utf8OfUtf16Bytes(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(Utf16UnitOf(bytes.substr(i), bigEndian));
  }
  return Utf8OfCharacters(CharactersOfUtf16(units, TextRule::kLossless), TextRule::kLossless);
}

std::string Utf16BytesOfUtf8(std::string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : Utf16OfCharacters(CharactersOfUtf8(text, TextRule::kLossless), TextRule::kLossless)) {
    AppendUtf16Unit(bytes, unit, bigEndian);
  }
  return bytes;
}

}  // namespace tarnwick::profile
