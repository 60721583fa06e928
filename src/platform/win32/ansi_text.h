// Conversions between the program's texts, bytes in the ANSI code page, and
// the wide texts of COM, the browser control and the prompt's entry. A
// character the code page cannot hold becomes the code page's default
// character, '?', never a look-alike (no best fit), as on Linux.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace tarnwick::win32 {

Text WideToAnsi(const wchar_t* wide, std::size_t length);
// A BSTR's text up to its first NUL, as the window system reads a text; a
// null BSTR is the empty text.
Text BstrToAnsi(BSTR text);
std::wstring AnsiToWide(const Text& text);

// An address typed or pasted into the prompt, kept whole: what the code page
// holds stays its bytes, every other character is percent-encoded as UTF-8
// (hotkey/typed_address.h).
Text AnsiAddressFromWide(const std::wstring& wide);

}  // namespace tarnwick::win32
