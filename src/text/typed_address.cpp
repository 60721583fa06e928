#include "text/typed_address.h"

namespace tarnwick {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;

bool IsSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }
bool IsScalarValue(char32_t value) { return value <= kLastCharacter && !IsSurrogate(value); }

void AppendPercentEncoded(const std::string& bytes, Text& output) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    output += '%';
    output += kHex[byte >> 4];
    output += kHex[byte & 0x0F];
  }
}

}  // namespace

Text TypedAddress(std::u32string_view characters, const CodePageEncoder& encode) {
  Text output;
  output.reserve(characters.size() * 2);
  for (char32_t character : characters) {
    if (!IsScalarValue(character)) {
      output += '?';
    } else if (std::optional<Text> bytes = encode(character)) {
      output += *bytes;
    } else {
      AppendPercentEncoded(Utf8Of(character), output);
    }
  }
  return output;
}

std::u32string CharactersOfUtf8(std::string_view utf8) {
  std::u32string characters;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
      characters += char32_t{lead};
      continue;
    }
    // The lead byte and the continuation bytes that follow it, at most as
    // many as it announces, make one character or one broken sequence.
    const std::size_t announced = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t value = lead & (0x3F >> announced);
    std::size_t continued = 0;
    while (continued < announced && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) {
      value = (value << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
      ++continued;
    }
    const bool whole = announced > 0 && continued == announced && lead <= 0xF4;
    // The shortest form only: an overlong sequence is no character.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    characters += whole && value >= kSmallest[announced] && IsScalarValue(value) ? value : kNoCharacter;
  }
  return characters;
}

std::u32string CharactersOfUtf16(std::u16string_view utf16) {
  std::u32string characters;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      characters += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (char32_t{utf16[++i]} - 0xDC00));
    } else {
      characters += IsSurrogate(unit) ? kNoCharacter : unit;
    }
  }
  return characters;
}

std::string Utf8Of(char32_t c) {
  std::string bytes;
  if (!IsScalarValue(c)) return bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

}  // namespace tarnwick
