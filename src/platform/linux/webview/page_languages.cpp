#include "platform/linux/webview/page_languages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tarnwick::gtk {
namespace {

constexpr char kNoLanguage[] = "en-US";

bool IsAsciiLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool IsAsciiDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}

// "zh_CN.UTF-8" -> "zh-CN", "de" -> "de", "C" -> "", "xx_1" -> "".
std::string TagOfLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view language = locale.substr(0, locale.find('_'));
  if (language.size() < 2 || language.size() > 3 || !IsAsciiLetters(language)) return {};
  std::string tag = Lower(language);
  if (language.size() == locale.size()) return tag;
  const std::string_view territory = locale.substr(language.size() + 1);
  if (territory.size() == 2 && IsAsciiLetters(territory)) return tag + "-" + Upper(territory);
  if (territory.size() == 3 && IsAsciiDigits(territory)) return tag + "-" + std::string(territory);
  return tag;
}

// gettext reads LANGUAGE unless the locale is the plain C one.
bool IsPlainC(std::string_view locale) { return locale == "C" || locale == "POSIX"; }

const char* NonEmpty(const char* value) { return value != nullptr && *value != '\0' ? value : nullptr; }

}  // namespace

std::vector<std::string> PageLanguages(const EnvironmentLookup& lookup) {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if ((locale = NonEmpty(lookup(name))) != nullptr) break;
  }
  std::vector<std::string> names;
  const char* list = NonEmpty(lookup("LANGUAGE"));
  if (list != nullptr && locale != nullptr && !IsPlainC(locale)) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      names.emplace_back(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
  }
  if (locale != nullptr) names.emplace_back(locale);

  std::vector<std::string> tags;
  for (const std::string& name : names) {
    std::string tag = TagOfLocale(name);
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
  }
  if (tags.empty()) tags.emplace_back(kNoLanguage);
  return tags;
}

std::vector<std::string> PageLanguages() {
  return PageLanguages([](const char* name) { return std::getenv(name); });
}

}  // namespace tarnwick::gtk
