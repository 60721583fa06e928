#include "platform/win32/text/text_by_character.h"

namespace tarnwick::win32 {

Text TextByCharacter(std::u32string_view characters, const CodePageEncoder& encode) {
  Text output;
  output.reserve(characters.size());
  for (char32_t character : characters) {
    std::optional<Text> bytes = character == kNoCharacter ? std::nullopt : encode(character);
    if (bytes) {
      output += *bytes;
    } else {
      output += '?';
    }
  }
  return output;
}

}  // namespace tarnwick::win32
