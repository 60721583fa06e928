// A text made one character at a time: one '?' for each character the code
// page lacks, whether it takes one UTF-16 unit or two.
#include "platform/win32/text/text_by_character.h"

#include <gtest/gtest.h>

namespace tarnwick::win32 {
namespace {

// A code page that holds ASCII and 中 only, as two bytes.
std::optional<Text> AsciiAndZhong(char32_t character) {
  if (character < 0x80) return Text(1, static_cast<char>(character));
  if (character == U'\u4E2D') return Text("\xD6\xD0");
  return std::nullopt;
}

TEST(TextByCharacter, GivesOneDefaultCharacterPerMissingCharacter) {
  struct Case {
    std::u16string units;
    Text text;
  };
  const Case cases[] = {
      {u"plain", "plain"},
      {u"\u4E2D", "\xD6\xD0"},
      // An emoji is two units and one character.
      {u"x\U0001F600y", "x?y"},
      {u"\U0001F600\U0001F600", "??"},
      // Thai and Korean: one each.
      {u"\u0E01\uD55C", "??"},
      // A lone surrogate of either half makes no character: one '?'.
      {u"a\xD800"
       u"b\xDC00",
       "a?b?"},
      {u"\u4E2D\U0001F600\u4E2D", "\xD6\xD0?\xD6\xD0"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextByCharacter(CharactersOfUtf16(c.units), &AsciiAndZhong), c.text) << c.text;
  }
}

}  // namespace
}  // namespace tarnwick::win32
