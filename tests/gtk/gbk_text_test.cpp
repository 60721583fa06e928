/*
 * Checks the conversions between UTF-8 and GBK, byte for byte. The plain ones lose what the other
 * side cannot hold and put a question mark in its place, while the one for addresses keeps such
 * characters as percent escapes. Broken input gives question marks too and does not swallow the
 * sound bytes after it.
 */
#include "platform/linux/glib/gbk_text.h"

#include <gtest/gtest.h>

namespace tarnwick::gtk {
namespace {

struct Case {
  const char* name;
  std::string utf8;
  std::string gbk;
};

TEST(GbkText, ConvertsEachWay) {
  const Case cases[] = {
      {"ascii", "Level 1", "Level 1"},
      {"chinese", "设置", "\xC9\xE8\xD6\xC3"},
      {"dashes", "——", "\xA1\xAA\xA1\xAA"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkFromUtf8(c.utf8), c.gbk) << c.name;
    EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8) << c.name;
  }
}

TEST(GbkText, CharactersGbkCannotHoldBecomeOneQuestionMarkEach) {
  EXPECT_EQ(GbkFromUtf8("a🎮b✓c"), "a?b?c");
  EXPECT_EQ(GbkFromUtf8("设🎮置"), "\xC9\xE8?\xD6\xC3");
}

TEST(GbkText, BrokenInputBecomesQuestionMarks) {
  // E4 B8 begins a three-byte character that the z cuts short. The two bytes give one question
  // mark together, and the z is kept.
  EXPECT_EQ(GbkFromUtf8("a\xE4\xB8z"), "a?z");
  EXPECT_EQ(GbkFromUtf8("a\xFFz"), "a?z");
  EXPECT_EQ(Utf8FromGbk("a\xC9"), "a?");
}

TEST(GbkText, ALeadByteWithoutItsTrailIsOneByteOfItsOwn) {
  // Only 0x40..0xFE but 0x7F can follow a lead byte; any other byte after
  // it is a character of its own and is kept.
  const Case cases[] = {
      {"a digit after it", "a?1b",
       "a\xC9"
       "1b"},
      {"a blank after it", "? 设", "\xC9 \xC9\xE8"},
      {"DEL after it", "?\x7F", "\xC9\x7F"},
      {"a line end after it", "?\r\n", "\xC9\r\n"},
  };
  // Checked in one direction only, as a question mark cannot be turned back into the lone lead
  // byte.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromGbk(c.gbk), c.utf8) << c.name;
  }
}

TEST(GbkText, AddressKeepsGbkAndPercentEncodesWhatGbkCannotHold) {
  // The escapes spell the character's UTF-8 bytes, so ß becomes %C3%9F. Escapes already in the
  // address stay as they are, and broken UTF-8 has no character to escape, so it still becomes a
  // question mark.
  const Case cases[] = {
      {"ascii stays", "http://host/a%20b?x=1#top", "http://host/a%20b?x=1#top"},
      {"GBK stays GBK", "http://host/设置.html", "http://host/\xC9\xE8\xD6\xC3.html"},
      {"GBK Latin stays GBK", "http://host/é", "http://host/\xA8\xA6"},
      {"Hangul", "http://host/한.html", "http://host/%ED%95%9C.html"},
      {"two bytes", "http://host/?q=ß", "http://host/?q=%C3%9F"},
      {"beyond the BMP", "h/🎮", "h/%F0%9F%8E%AE"},
      {"mixed", "设한✓b", "\xC9\xE8%ED%95%9C%E2%9C%93b"},
      {"in the host", "http://한국.kr/", "http://%ED%95%9C%EA%B5%AD.kr/"},
      {"broken UTF-8", "a\xE4\xB8z\xFF", "a?z?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkAddressFromUtf8(c.utf8), c.gbk) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::gtk
