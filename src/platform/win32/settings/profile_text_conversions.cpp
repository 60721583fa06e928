// The crossing between GBK and UTF-8 that the profile text
// (platform/linux/settings/profile_text.h) needs for a settings file in
// UTF-16, on Windows' own code page functions instead of iconv: one '?' for
// each character the other side lacks, as on Linux.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/linux/glib/gbk_text.h"
#include "platform/win32/text/ansi_text.h"
#include "text/typed_address.h"

namespace tarnwick::gtk {

std::string GbkFromUtf8(std::string_view utf8) {
  std::u16string units;
  for (char32_t character : CharactersOfUtf8(utf8)) {
    if (character == kNoCharacter) {
      units += u'\xD800';  // a lone surrogate: no character, one '?'
    } else if (character < 0x10000) {
      units += static_cast<char16_t>(character);
    } else {
      units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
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

}  // namespace tarnwick::gtk
