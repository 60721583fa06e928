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
#include <string_view>

#include "text/text.h"
#include "text/unicode.h"

namespace tarnwick {

// A character's bytes in the ANSI code page; nothing when it holds none.
using CodePageEncoder = std::function<std::optional<Text>(char32_t character)>;

// The address of `characters`, decoded from the entry's text under the
// strict rule (text/unicode.h).
Text TypedAddress(std::u32string_view characters, const CodePageEncoder& encode);

}  // namespace tarnwick
