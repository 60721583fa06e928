// Text conversions at the boundary to the wide-text world of Windows.
#include "platform/win32/text/ansi_text.h"

#include <oleauto.h>

#include <cwchar>
#include <string_view>

#include "platform/win32/text/text_by_character.h"
#include "text/typed_address.h"
#include "text/unicode.h"

namespace tarnwick::win32 {
namespace {

// A code page in UTF-8 (the ANSI code page can be, as a Windows option)
// takes neither the no-best-fit flag nor the used-default question: it holds
// every character.
DWORD NoBestFit(UINT codePage) { return codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; }

// One character's bytes in the code page; nothing when it has none.
std::optional<Text> CharacterIn(UINT codePage, char32_t character) {
  if (character < 0x80) return Text(1, static_cast<char>(character));
  const std::u16string units = Utf16Of(character);
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int size = WideCharToMultiByte(codePage, NoBestFit(codePage), reinterpret_cast<const wchar_t*>(units.data()),
                                       static_cast<int>(units.size()), bytes, sizeof bytes, nullptr,
                                       codePage == CP_UTF8 ? nullptr : &usedDefault);
  if (size <= 0 || usedDefault) return std::nullopt;
  return Text(bytes, static_cast<std::size_t>(size));
}

Text WideToCodePage(UINT codePage, const wchar_t* wide, std::size_t length) {
  if (wide == nullptr || length == 0) return {};
  // The whole text at once when the code page holds all of it; otherwise
  // character by character, so that each missing character is one '?'.
  const int wideLength = static_cast<int>(length);
  if (codePage != CP_UTF8) {
    const int size = WideCharToMultiByte(codePage, NoBestFit(codePage), wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      Text result(static_cast<std::size_t>(size), '\0');
      BOOL usedDefault = FALSE;
      WideCharToMultiByte(codePage, NoBestFit(codePage), wide, wideLength, result.data(), size, nullptr, &usedDefault);
      if (!usedDefault) return result;
    }
  }
  const std::u16string_view units(reinterpret_cast<const char16_t*>(wide), length);
  return TextByCharacter(CharactersOfUtf16(units),
                         [codePage](char32_t character) { return CharacterIn(codePage, character); });
}

std::wstring CodePageToWide(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, result.data(), size);
  return result;
}

Text BstrToCodePage(UINT codePage, BSTR text) {
  return text == nullptr ? Text{} : WideToCodePage(codePage, text, wcsnlen(text, SysStringLen(text)));
}

}  // namespace

Text WideToAnsi(const wchar_t* wide, std::size_t length) { return WideToCodePage(GetACP(), wide, length); }

Text BstrToAnsi(BSTR text) { return BstrToCodePage(GetACP(), text); }

std::wstring AnsiToWide(const Text& text) { return CodePageToWide(CP_ACP, text); }

Text WideToGbk(const wchar_t* wide, std::size_t length) { return WideToCodePage(kGbkCodePage, wide, length); }

Text BstrToGbk(BSTR text) { return BstrToCodePage(kGbkCodePage, text); }

std::wstring GbkToWide(const Text& text) { return CodePageToWide(kGbkCodePage, text); }

std::wstring CaptionToWide(const Text& caption) {
  const std::string_view text(caption);
  if (!text.ends_with(kCaptionSuffix)) return GbkToWide(caption);
  const std::string_view title = text.substr(0, text.size() - kCaptionSuffix.size());
  return CodePageToWide(CP_ACP, title) + CodePageToWide(kGbkCodePage, kCaptionSuffix);
}

Text GbkAddressFromWide(const std::wstring& wide) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
  return TypedAddress(CharactersOfUtf16(units),
                      [](char32_t character) { return CharacterIn(kGbkCodePage, character); });
}

}  // namespace tarnwick::win32
