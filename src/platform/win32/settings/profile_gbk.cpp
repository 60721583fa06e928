// The profile code's crossing between GBK and UTF-8 (profile/profile_gbk.h)
// on Windows: code page 936 through the system's own functions instead of
// iconv, one '?' for each character the other side lacks, as on Linux.
#include "profile/profile_gbk.h"

#include <windows.h>
#include <string>
#include <string_view>

#include "platform/win32/text/ansi_text.h"
#include "text/unicode.h"

namespace tarnwick::profile {

std::string GbkFromUtf8(std::string_view utf8) {
  std::u16string units;
  for (char32_t character : CharactersOfUtf8(utf8)) {
    if (character == kNoCharacter) {
      units += u'\xD800';  // a lone surrogate: no character, one '?'
    } else {
      units += Utf16Of(character);
    }
  }
  return win32::WideToGbk(reinterpret_cast<const wchar_t*>(units.data()), units.size());
}

std::string Utf8FromGbk(std::string_view gbk) {
  const std::wstring wide = win32::GbkToWide(std::string(gbk));
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace tarnwick::profile
