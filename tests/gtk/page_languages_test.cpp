/*
 * Checks how PageLanguages turns locale variables into an ordered list of language tags. The
 * variables come through a lookup function, so each case brings its own environment and the real
 * one is not touched. The LANGUAGE entries come first and the locale's own tag last, without
 * repeats, and en-US is the answer when no other tag is found.
 */
#include "platform/linux/webview/page_languages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarnwick::gtk {
namespace {

struct Case {
  const char* name;
  std::map<std::string, std::string> environment;
  std::vector<std::string> expected;
};

TEST(PageLanguages, AreTagsOfTheLocaleInGettextsOrder) {
  // In x:1a:en_1:toolong: only en_1 yields a tag, and that without its region, so the result is en
  // and then nl-BE from the locale. Under C.UTF-8 the list fr:C gives fr alone: C adds no tag, and
  // en-US is not added once there is another.
  const Case cases[] = {
      {"nothing set", {}, {"en-US"}},
      {"C", {{"LANG", "C"}}, {"en-US"}},
      {"C.UTF-8", {{"LC_ALL", "C.UTF-8"}}, {"en-US"}},
      {"POSIX", {{"LANG", "POSIX"}}, {"en-US"}},
      {"en_US.UTF-8", {{"LANG", "en_US.UTF-8"}}, {"en-US"}},
      {"zh_CN.UTF-8", {{"LANG", "zh_CN.UTF-8"}}, {"zh-CN"}},
      {"modifier and codeset dropped", {{"LANG", "sr_RS.UTF-8@latin"}}, {"sr-RS"}},
      {"language alone", {{"LANG", "de"}}, {"de"}},
      {"numeric region", {{"LANG", "es_419.UTF-8"}}, {"es-419"}},
      {"LC_ALL before LC_MESSAGES before LANG",
       {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "it_IT.UTF-8"}},
       {"fr-FR"}},
      {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, {"de-DE"}},
      {"an empty variable counts as unset", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, {"ja-JP"}},
      {"LANGUAGE list first, then the locale",
       {{"LANGUAGE", "zh_TW:en_GB:fr"}, {"LANG", "zh_CN.UTF-8"}},
       {"zh-TW", "en-GB", "fr", "zh-CN"}},
      {"LANGUAGE without repeats", {{"LANGUAGE", "de:de_DE:de"}, {"LANG", "de_DE.UTF-8"}}, {"de", "de-DE"}},
      {"LANGUAGE ignored under plain C", {{"LANGUAGE", "fr"}, {"LANG", "C"}}, {"en-US"}},
      {"LANGUAGE ignored with no locale", {{"LANGUAGE", "fr"}}, {"en-US"}},
      {"LANGUAGE read under C.UTF-8", {{"LANGUAGE", "fr:C"}, {"LC_ALL", "C.UTF-8"}}, {"fr"}},
      {"names that are no tags are left out", {{"LANGUAGE", "x:1a:en_1:toolong:"}, {"LANG", "nl_BE"}}, {"en", "nl-BE"}},
  };
  for (const Case& c : cases) {
    // Answers as getenv does, with null for a variable that is not set, which differs from one set
    // to an empty text. The pointer leads into the case's own map, which outlives the call.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found != c.environment.end() ? found->second.c_str() : nullptr;
    };
    EXPECT_EQ(PageLanguages(lookup), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick::gtk
