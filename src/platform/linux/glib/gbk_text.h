// The program's texts are GBK, its ANSI code page; GTK and WebKit speak
// UTF-8. These conversions are the only crossing between them.
//
// They go character by character through iconv: a character that the target
// cannot hold (or a byte sequence that is not a character of the source)
// becomes one '?', the way the code page's default character stands in on
// Windows, and the conversion goes on with the next character. Only a typed
// address has another stand-in, one that keeps its meaning.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::gtk {

std::string GbkFromUtf8(std::string_view utf8);
std::string Utf8FromGbk(std::string_view gbk);

// An address as the player typed it, in GBK, by the rule both prompts share
// (text/typed_address.h): a character that GBK can hold stays as it is;
// any other is percent-encoded as UTF-8. Bytes that make no UTF-8 character
// become '?'.
std::string GbkAddressFromUtf8(std::string_view utf8);

}  // namespace tarnwick::gtk
