// The player's languages as pages see them (navigator.language, Intl's
// default locale, Accept-Language).
//
// WebKit would hand pages the locale's name as it stands: under the C locale
// (containers, minimal systems) that is "C", which no BCP 47 parser accepts,
// and `new Intl.NumberFormat(navigator.language)` then throws. The program
// tells WebKit the languages itself, read as gettext reads them: the
// LANGUAGE list first (unless the locale is plain C or POSIX, where
// gettext ignores it), then the first of LC_ALL, LC_MESSAGES and LANG that is set.
// Each POSIX locale name (language[_territory][.codeset][@modifier]) becomes
// a tag (language[-territory]); a name that gives no language adds nothing,
// and where nothing is left the page gets "en-US".
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::gtk {

// The value of an environment variable, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The player's languages as BCP 47 tags, most wanted first; never empty.
std::vector<std::string> PageLanguages(const EnvironmentLookup& lookup);

// The same for this process's environment.
std::vector<std::string> PageLanguages();

}  // namespace tarnwick::gtk
