// Conversions between the program's texts, which are bytes, and the wide
// texts of COM, the browser control, the window system and the prompt.
//
// Two code pages meet here. A page title crosses in the system's ANSI code
// page, as the profile-era programs this one keeps faith with saw it. The
// program's own texts (its literals: the caption's suffix, the prompt's
// texts, the error box), addresses and the settings file's items are GBK
// (code page 936) on every system, so that they are the same characters
// under an English or a Japanese Windows and a settings file moves between
// systems intact; where the ANSI code page is 936 the two are one.
//
// A character a code page cannot hold becomes one '?', the code page's
// default character, never a look-alike (no best fit): one per character,
// as on Linux (text_by_character.h).
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace tarnwick::win32 {

// The code page of the program's own texts, addresses and settings.
inline constexpr UINT kGbkCodePage = 936;

// A page title (or status text) in the ANSI code page, and back.
Text WideToAnsi(const wchar_t* wide, std::size_t length);
// A BSTR's text up to its first NUL, as the window system reads a text; a
// null BSTR is the empty text.
Text BstrToAnsi(BSTR text);
std::wstring AnsiToWide(const Text& text);

// The same for the program's own texts and addresses, in GBK.
Text WideToGbk(const wchar_t* wide, std::size_t length);
Text BstrToGbk(BSTR text);
std::wstring GbkToWide(const Text& text);

// The caption the core composes: a page title in the ANSI code page followed
// by the program's suffix in GBK, or the program's design caption alone
// (GBK); as the characters they are.
std::wstring CaptionToWide(const Text& caption);

// An address typed or pasted into the prompt, kept whole: what GBK holds
// stays its bytes, every other character is percent-encoded as UTF-8
// (text/typed_address.h).
Text GbkAddressFromWide(const std::wstring& wide);

}  // namespace tarnwick::win32
