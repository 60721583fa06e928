#include "platform/gtk/gbk_text.h"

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
  EXPECT_EQ(GbkFromUtf8("a\xE4\xB8z"), "a?z");
  EXPECT_EQ(GbkFromUtf8("a\xFFz"), "a?z");
  EXPECT_EQ(Utf8FromGbk("a\xC9"), "a?");
}

}  // namespace
}  // namespace tarnwick::gtk
