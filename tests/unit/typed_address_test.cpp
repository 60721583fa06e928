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

}  // namespace
}  // namespace tarnwick
