#include "text/typed_address.h"

namespace tarnwick {
namespace {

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
    if (!IsCharacter(character, TextRule::kStrict)) {
      output += '?';
    } else if (std::optional<Text> bytes = encode(character)) {
      output += *bytes;
    } else {
      AppendPercentEncoded(Utf8Of(character), output);
    }
  }
  return output;
}

}  // namespace tarnwick
