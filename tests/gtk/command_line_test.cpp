/*
 * Calls the command line functions directly with made-up arguments and locale names, so no program
 * is started and no environment variable is set. An answer holds an exit code and the text for
 * each output stream. The code is 0 for a request that was met, 1 for a prompt that no running
 * copy took, and 2 for arguments that are not understood. Texts are checked by short fragments, in
 * both languages where the rule does not depend on the language.
 */
#include "platform/linux/process/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "version.h"

namespace tarnwick::gtk {
namespace {

constexpr auto kEnglish = MessageLanguage::kEnglish;
constexpr auto kChinese = MessageLanguage::kChinese;

TEST(CommandLine, ChoosesTheLanguageAsGettextDoes) {
  struct Case {
    const char* name;
    const char* messagesLocale;
    const char* languages;
    MessageLanguage expected;
  };
  // The first entry of the list that has texts decides: de:fr:zh passes over de and fr and gives
  // Chinese, and en_GB:zh_CN gives English. A list without such an entry leaves the choice to the
  // locale, so de:fr under zh_CN.UTF-8 is still Chinese. Under C and C.UTF-8 the list is not used
  // at all.
  const Case cases[] = {
      {"ChineseLocale", "zh_CN.UTF-8", "", kChinese},
      {"ChineseLocaleWithoutCharset", "zh_CN", "", kChinese},
      {"TraditionalChineseLocale", "zh_TW.UTF-8", "", kChinese},
      {"EnglishLocale", "en_GB.UTF-8", "", kEnglish},
      {"OtherLocale", "de_DE.UTF-8", "", kEnglish},
      {"CLocale", "C", "", kEnglish},
      {"LanguageListBeforeLocale", "en_US.UTF-8", "zh_CN:en", kChinese},
      {"LanguageListEnglishFirst", "zh_CN.UTF-8", "en_GB:zh_CN", kEnglish},
      {"LanguageListSkipsLanguagesWithoutTexts", "de_DE.UTF-8", "de:fr:zh", kChinese},
      {"LanguageListWithoutOurLanguages", "zh_CN.UTF-8", "de:fr", kChinese},
      {"LanguageListIgnoredInCLocale", "C", "zh_CN", kEnglish},
      {"LanguageListIgnoredInCUtf8Locale", "C.UTF-8", "zh_CN", kEnglish},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMessageLanguage(c.messagesLocale, c.languages), c.expected) << c.name;
  }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  for (MessageLanguage language : {kEnglish, kChinese}) {
    const CommandLineAnswer help = AnswerArguments({"--help"}, language);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("Ctrl+F1"), std::string::npos);
    EXPECT_NE(help.standardOutput.find("--version"), std::string::npos);
    EXPECT_EQ(help.standardError, "");

    // The first argument decides, so the unknown one after --version is not reported.
    const CommandLineAnswer version = AnswerArguments({"--version", "--bogus"}, language);
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the version line.
    EXPECT_EQ(version.standardOutput.rfind("Tarnwick " TARNWICK_VERSION "\n", 0), 0u);
    EXPECT_NE(version.standardOutput.find("MIT"), std::string::npos);
    EXPECT_EQ(version.standardError, "");
  }
  EXPECT_NE(AnswerArguments({"--help"}, kChinese).standardOutput.find("用法："), std::string::npos);
  EXPECT_NE(AnswerArguments({"--help"}, kEnglish).standardOutput.find("Usage:"), std::string::npos);
}

TEST(CommandLine, PromptSaysOnlyWhenNoCopyTookTheRequest) {
  for (MessageLanguage language : {kEnglish, kChinese}) {
    // The last argument says whether a running copy took the request. If one did, there is nothing
    // left to say and the answer is silent.
    const CommandLineAnswer taken = AnswerArguments({"--prompt", "--bogus"}, language, true);
    EXPECT_EQ(taken.exitCode, 0);
    EXPECT_EQ(taken.standardOutput, "");
    EXPECT_EQ(taken.standardError, "");

    const CommandLineAnswer none = AnswerArguments({"--prompt"}, language, false);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.standardOutput, "");
    EXPECT_EQ(std::count(none.standardError.begin(), none.standardError.end(), '\n'), 1);
    EXPECT_NE(none.standardError.find("Tarnwick"), std::string::npos);
  }
  EXPECT_NE(AnswerArguments({"--help"}, kEnglish).standardOutput.find("tarnwick --prompt"), std::string::npos);
  EXPECT_NE(AnswerArguments({"--help"}, kChinese).standardOutput.find("tarnwick --prompt"), std::string::npos);
}

TEST(CommandLine, AnythingElseIsOneLineOnStandardErrorAndExitTwo) {
  // The last case has a known option in second place: it must not rescue an unknown first one, and
  // the message has to name the first.
  const std::vector<std::vector<std::string_view>> cases = {
      {"--bogus"}, {"-h"}, {"--"}, {"--help=x"}, {"http://example.com/"}, {"--bogus", "--help"},
  };
  for (MessageLanguage language : {kEnglish, kChinese}) {
    for (const auto& arguments : cases) {
      const CommandLineAnswer answer = AnswerArguments(arguments, language);
      EXPECT_EQ(answer.exitCode, 2) << arguments.front();
      EXPECT_EQ(answer.standardOutput, "") << arguments.front();
      EXPECT_NE(answer.standardError.find(arguments.front()), std::string::npos) << answer.standardError;
      EXPECT_EQ(std::count(answer.standardError.begin(), answer.standardError.end(), '\n'), 1);
      EXPECT_EQ(answer.standardError.back(), '\n');
    }
  }
}

}  // namespace
}  // namespace tarnwick::gtk
