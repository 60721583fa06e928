// An address as the player typed or pasted it into the prompt, kept whole in
// the ANSI code page. Both backends read the prompt's entry as Unicode and
// hand its characters here with the code page's own encoder, so the rule is
// one: a character the code page holds becomes its bytes, so that stored
// addresses keep their bytes; any other is percent-encoded as UTF-8, as a
// browser's address bar sends it, so that the address keeps its meaning.
// What makes no character (a broken UTF-8 sequence, a lone surrogate)
// becomes '?', the code page's default character.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarnwick {

// What a decoder gives for input that makes no character.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// A character's bytes in the ANSI code page; nothing when it holds none.
using CodePageEncoder = std::function<std::optional<Text>(char32_t character)>;

Text TypedAddress(std::u32string_view characters, const CodePageEncoder& encode);

// The characters of UTF-8 text and of UTF-16 text, each broken sequence
// one kNoCharacter.
std::u32string CharactersOfUtf8(std::string_view utf8);
std::u32string CharactersOfUtf16(std::u16string_view utf16);

// The UTF-8 bytes of a Unicode scalar value; empty for anything else.
std::string Utf8Of(char32_t character);

}  // namespace tarnwick
