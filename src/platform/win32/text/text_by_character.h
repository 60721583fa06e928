// A text in a code page, made one character at a time: each character
// becomes its bytes in the code page, and one the code page lacks becomes
// one '?', the code page's default character. A character outside the Basic
// Multilingual Plane, two UTF-16 units, is one character and so one '?'; a
// lone surrogate, which is no character, is one '?' too. The code page
// functions themselves give one '?' per UTF-16 unit, hence this rule of the
// program's own. Plain text handling, so that the host's tests can check it.
#pragma once

#include <string_view>

#include "text/typed_address.h"

namespace tarnwick::win32 {

Text TextByCharacter(std::u32string_view characters, const CodePageEncoder& encode);

}  // namespace tarnwick::win32
