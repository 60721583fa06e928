// The two rules of text/unicode.h side by side: the strict rule of typed
// text and the lossless rule of a file's text differ only where they must.
#include "text/unicode.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

constexpr char32_t x = kNoCharacter;

TEST(Unicode, DecodesUtf8AndUtf16IntoTheSameCharacters) {
  const std::u32string characters = U"a设😀ก";
  for (const TextRule rule : {TextRule::kStrict, TextRule::kLossless}) {
    EXPECT_EQ(CharactersOfUtf8("a\xE8\xAE\xBE\xF0\x9F\x98\x80\xE0\xB8\x81", rule), characters);
    EXPECT_EQ(CharactersOfUtf16(u"a\u8BBE\U0001F600\u0E01", rule), characters);
    EXPECT_EQ(Utf8OfCharacters(characters, rule), "a\xE8\xAE\xBE\xF0\x9F\x98\x80\xE0\xB8\x81");
    EXPECT_EQ(Utf16OfCharacters(characters, rule), u"a\u8BBE\U0001F600\u0E01");
  }
}

TEST(Unicode, BrokenUtf8IsOneNoCharacterEachUnderTheRules) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u32string strict;
    std::u32string lossless;
  };
  const Case cases[] = {
      {"cut short", "a\xE4\xB8z", {U'a', x, U'z'}, {U'a', x, U'z'}},
      {"never a lead byte", "a\xFFz", {U'a', x, U'z'}, {U'a', x, U'z'}},
      {"a lone continuation byte", "\x80", {x}, {x}},
      {"overlong", "\xC0\xAF", {x}, {x}},
      {"a surrogate: a file's lone unit", "\xED\xA0\x80", {x}, {0xD800}},
      {"beyond Unicode", "\xF4\x90\x80\x80", {x}, {x}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharactersOfUtf8(c.utf8, TextRule::kStrict), c.strict) << c.name;
    EXPECT_EQ(CharactersOfUtf8(c.utf8, TextRule::kLossless), c.lossless) << c.name;
  }
}

TEST(Unicode, ALoneSurrogateIsNoCharacterTypedButKeptFromAFile) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::u32string strict;
    std::u32string lossless;
  };
  const Case cases[] = {
      {"a high surrogate last", u"a\xD800", {U'a', x}, {U'a', 0xD800}},
      {"a low surrogate first", u"\xDC00z", {x, U'z'}, {0xDC00, U'z'}},
      {"two lows", u"\xDC00\xDC01", {x, x}, {0xDC00, 0xDC01}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharactersOfUtf16(c.utf16, TextRule::kStrict), c.strict) << c.name;
    EXPECT_EQ(CharactersOfUtf16(c.utf16, TextRule::kLossless), c.lossless) << c.name;
  }
  EXPECT_EQ(Utf8Of(0xD800, TextRule::kStrict), "");
  EXPECT_EQ(Utf8Of(0xD800, TextRule::kLossless), "\xED\xA0\x80");
  EXPECT_EQ(Utf8Of(0x110000, TextRule::kLossless), "");
  EXPECT_EQ(Utf16Of(0x1F600), u"\xD83D\xDE00");
}

TEST(Unicode, OnlyTheLosslessRuleKeepsAFilesUnitsOnARoundTrip) {
  const std::u16string units = u"k\xD800=\xDC00v\xDBFF";
  const auto roundTrip = [&units](TextRule rule) {
    return Utf16OfCharacters(CharactersOfUtf8(Utf8OfCharacters(CharactersOfUtf16(units, rule), rule), rule), rule);
  };
  EXPECT_EQ(roundTrip(TextRule::kLossless), units);
  EXPECT_EQ(roundTrip(TextRule::kStrict), u"k\xFFFD=\xFFFDv\xFFFD");
}

TEST(Unicode, SequenceLengthsAreTheDecodersSteps) {
  struct Case {
    std::string utf8;
    std::size_t length;
  };
  const Case cases[] = {
      {"", 0}, {"a", 1}, {"\xC3\x9F", 2}, {"\xE4\xB8z", 2}, {"\x80", 1}, {"\xF0\x9F\x98\x80", 4}, {"\xFF\x80", 2}};
  for (const Case& c : cases) EXPECT_EQ(Utf8SequenceLength(c.utf8), c.length) << c.utf8;
}

}  // namespace
}  // namespace tarnwick
