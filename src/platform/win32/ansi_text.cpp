// Text conversions at the boundary to the wide-text world of COM.
#include "platform/win32/ansi_text.h"

#include <oleauto.h>

namespace tarnwick::win32 {

Text WideToAnsi(const wchar_t* wide, std::size_t length) {
  if (wide == nullptr || length == 0) return {};
  const int wideLength = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  Text result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, wideLength, result.data(), size, nullptr, nullptr);
  return result;
}

Text BstrToAnsi(BSTR text) { return text == nullptr ? Text{} : WideToAnsi(text, SysStringLen(text)); }

std::wstring AnsiToWide(const Text& text) {
  if (text.empty()) return {};
  const int ansiLength = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), ansiLength, nullptr, 0);
  if (size <= 0) return {};
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), ansiLength, result.data(), size);
  return result;
}

}  // namespace tarnwick::win32
