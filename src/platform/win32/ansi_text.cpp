// Text conversions at the boundary to the wide-text world of COM.
#include "platform/win32/ansi_text.h"

#include <oleauto.h>

#include <cwchar>

#include "hotkey/typed_address.h"

namespace tarnwick::win32 {
namespace {

// The ANSI code page in UTF-8 (a Windows option) takes neither the no-best-fit
// flag nor the used-default question: it holds every character.
bool AnsiIsUtf8() { return GetACP() == CP_UTF8; }

DWORD NoBestFit() { return AnsiIsUtf8() ? 0 : WC_NO_BEST_FIT_CHARS; }

// One character's bytes in the ANSI code page; nothing when it has none.
std::optional<Text> AnsiCharacter(char32_t character) {
  if (character < 0x80) return Text(1, static_cast<char>(character));
  wchar_t units[2];
  int length = 1;
  if (character < 0x10000) {
    units[0] = static_cast<wchar_t>(character);
  } else {
    units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    length = 2;
  }
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, NoBestFit(), units, length, bytes, sizeof bytes, nullptr,
                                       AnsiIsUtf8() ? nullptr : &usedDefault);
  if (size <= 0 || usedDefault) return std::nullopt;
  return Text(bytes, static_cast<std::size_t>(size));
}

}  // namespace

Text WideToAnsi(const wchar_t* wide, std::size_t length) {
  if (wide == nullptr || length == 0) return {};
  const int wideLength = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_ACP, NoBestFit(), wide, wideLength, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  Text result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, NoBestFit(), wide, wideLength, result.data(), size, nullptr, nullptr);
  return result;
}

Text BstrToAnsi(BSTR text) { return text == nullptr ? Text{} : WideToAnsi(text, wcsnlen(text, SysStringLen(text))); }

std::wstring AnsiToWide(const Text& text) {
  if (text.empty()) return {};
  const int ansiLength = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), ansiLength, nullptr, 0);
  if (size <= 0) return {};
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), ansiLength, result.data(), size);
  return result;
}

Text AnsiAddressFromWide(const std::wstring& wide) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
  return TypedAddress(CharactersOfUtf16(units), &AnsiCharacter);
}

}  // namespace tarnwick::win32
