#include "text/unicode.h"

namespace tarnwick {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool IsSurrogate(char32_t value) { return value >= kFirstHighSurrogate && value <= kLastSurrogate; }
bool IsHighSurrogate(char32_t value) { return value >= kFirstHighSurrogate && value < kFirstLowSurrogate; }
bool IsLowSurrogate(char32_t value) { return value >= kFirstLowSurrogate && value <= kLastSurrogate; }
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many continuation bytes a lead byte announces; 0 for a byte that
// starts no sequence of more than itself.
std::size_t Announced(unsigned char lead) { return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0; }

}  // namespace

bool IsCharacter(char32_t value, TextRule rule) {
  return value <= kLastCharacter && (rule == TextRule::kLossless || !IsSurrogate(value));
}

std::size_t Utf8SequenceLength(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const std::size_t announced = Announced(static_cast<unsigned char>(utf8[0]));
  std::size_t length = 1;
  while (length <= announced && length < utf8.size() && IsContinuation(utf8[length])) ++length;
  return length;
}

std::u32string CharactersOfUtf8(std::string_view utf8, TextRule rule) {
  // The shortest form only: an overlong sequence is no character.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  std::u32string characters;
  while (!utf8.empty()) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = Utf8SequenceLength(utf8);
    const std::size_t announced = Announced(lead);
    if (lead < 0x80) {
      characters += char32_t{lead};
    } else {
      char32_t value = lead & (0x3F >> announced);
      for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
      const bool whole = announced > 0 && length == announced + 1 && lead <= 0xF4;
      characters += whole && value >= kSmallest[announced] && IsCharacter(value, rule) ? value : kNoCharacter;
    }
    utf8.remove_prefix(length);
  }
  return characters;
}

std::u32string CharactersOfUtf16(std::u16string_view utf16, TextRule rule) {
  std::u32string characters;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      const char32_t low = utf16[++i];
      const char32_t combined = kFirstSupplementary + ((unit - kFirstHighSurrogate) << 10) + (low - kFirstLowSurrogate);
      characters += combined;
    } else {
      characters += IsCharacter(unit, rule) ? unit : kNoCharacter;
    }
  }
  return characters;
}

std::string Utf8Of(char32_t c, TextRule rule) {
  std::string bytes;
  if (!IsCharacter(c, rule)) return bytes;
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

std::u16string Utf16Of(char32_t c, TextRule rule) {
  std::u16string units;
  if (!IsCharacter(c, rule)) return units;
  if (c < kFirstSupplementary) {
    units += static_cast<char16_t>(c);
  } else {
    units += static_cast<char16_t>(kFirstHighSurrogate + ((c - kFirstSupplementary) >> 10));
    units += static_cast<char16_t>(kFirstLowSurrogate + ((c - kFirstSupplementary) & 0x3FF));
  }
  return units;
}

std::string Utf8OfCharacters(std::u32string_view characters, TextRule rule) {
  std::string bytes;
  for (char32_t c : characters) bytes += Utf8Of(IsCharacter(c, rule) ? c : kReplacementCharacter, rule);
  return bytes;
}

std::u16string Utf16OfCharacters(std::u32string_view characters, TextRule rule) {
  std::u16string units;
  for (char32_t c : characters) units += Utf16Of(IsCharacter(c, rule) ? c : kReplacementCharacter, rule);
  return units;
}

}  // namespace tarnwick
