// Conversions between the program's texts, bytes in the ANSI code page, and
// the wide texts of COM and the browser control. A character the code page
// cannot represent becomes the code page's default character.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace tarnwick::win32 {

Text WideToAnsi(const wchar_t* wide, std::size_t length);
// A BSTR knows its own length; a null BSTR is the empty text.
Text BstrToAnsi(BSTR text);
std::wstring AnsiToWide(const Text& text);

}  // namespace tarnwick::win32
