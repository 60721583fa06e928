// The program's texts are GBK, its ANSI code page; GTK and WebKit speak
// UTF-8. These two conversions are the only crossing between them.
//
// Both go character by character through iconv: a character that the target
// cannot hold (or a byte sequence that is not a character of the source)
// becomes one '?', the way the code page's default character stands in on
// Windows, and the conversion goes on with the next character.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::gtk {

std::string GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(std::string_view gbk);

}  // namespace tarnwick::gtk
