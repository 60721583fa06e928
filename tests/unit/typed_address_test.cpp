#include "text/typed_address.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A small code page: ASCII, and 设 as two bytes.
std::optional<Text> SmallCodePage(char32_t character) {
  if (character < 0x80) return Text(1, static_cast<char>(character));
  if (character == U'设') return Text("\xC9\xE8");
  return std::nullopt;
}

TEST(TypedAddress, KeepsTheCodePagesBytesAndPercentEncodesTheRestAsUtf8) {
  struct Case {
    const char* name;
    std::u32string characters;
    Text address;
  };
  const Case cases[] = {
      {"ascii stays, percent signs too", U"http://h/a%20b?x=1#top", "http://h/a%20b?x=1#top"},
      {"held stays its bytes", U"h/设", "h/\xC9\xE8"},
      {"two UTF-8 bytes", U"h/ß", "h/%C3%9F"},
      {"Thai", U"h/ก", "h/%E0%B8%81"},
      {"Hangul", U"h/한", "h/%ED%95%9C"},
      {"beyond the BMP", U"h/😀", "h/%F0%9F%98%80"},
      {"no character is '?'", std::u32string(U"a") + kNoCharacter + U"b", "a?b"},
      {"a surrogate is no character", U"a\xD800z", "a?z"},
      {"empty", U"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedAddress(c.characters, &SmallCodePage), c.address) << c.name;
}

TEST(TypedAddress, DecodesUtf8AndUtf16IntoTheSameCharacters) {
  const std::u32string characters = U"a设😀ก";
  EXPECT_EQ(CharactersOfUtf8("a\xE8\xAE\xBE\xF0\x9F\x98\x80\xE0\xB8\x81"), characters);
  EXPECT_EQ(CharactersOfUtf16(u"a\u8BBE\U0001F600\u0E01"), characters);
}

TEST(TypedAddress, BrokenInputIsOneNoCharacterEach) {
  const char32_t x = kNoCharacter;
  struct Case {
    const char* name;
    std::string utf8;
    std::u32string characters;
  };
  const Case cases[] = {
      {"cut short", "a\xE4\xB8z", {U'a', x, U'z'}}, {"never a lead byte", "a\xFFz", {U'a', x, U'z'}},
      {"a lone continuation byte", "\x80", {x}},    {"overlong", "\xC0\xAF", {x}},
      {"a surrogate", "\xED\xA0\x80", {x}},         {"beyond Unicode", "\xF4\x90\x80\x80", {x}},
  };
  for (const Case& c : cases) EXPECT_EQ(CharactersOfUtf8(c.utf8), c.characters) << c.name;
  EXPECT_EQ(CharactersOfUtf16(u"a\xD800"), (std::u32string{U'a', x}));
  EXPECT_EQ(CharactersOfUtf16(u"\xDC00z"), (std::u32string{x, U'z'}));
}

}  // namespace
}  // namespace tarnwick
