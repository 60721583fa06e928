// Unicode text in and out: UTF-8 and UTF-16 to and from characters (code
// points), the one encoder and decoder of each in the program. Both
// backends and the core use them, each under the rule its text needs:
//
//   TextRule::kStrict, for what a player types or pastes: only Unicode
//   scalar values are characters. An overlong form (C0 AF), the three bytes
//   of a surrogate (ED A0 80), anything beyond U+10FFFF (F4 90 80 80) and a
//   lone surrogate of UTF-16 make no character, so that no look-alike (a
//   '/' from C0 AF) slips into an address.
//
//   TextRule::kLossless, for a file's text read in one encoding and written
//   back in another: a lone surrogate of UTF-16 is a character of its own,
//   written in UTF-8 as its three bytes (as WTF-8 does), so that UTF-16 read
//   into UTF-8 and written back as UTF-16 gives the file's units unchanged.
//   What makes no code point (an overlong form, a broken sequence, anything
//   beyond U+10FFFF) makes none under this rule either: no file's UTF-16
//   ever reads as one.
//
// A decoder gives kNoCharacter for each broken sequence: a lead byte and the
// continuation bytes that follow it, at most as many as it announces, or a
// byte that cannot start a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

enum class TextRule { kStrict, kLossless };

// What a decoder gives for input that makes no character under its rule.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;
// What an encoder writes for a value that is no character under its rule.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether `value` is a character under `rule`.
bool IsCharacter(char32_t value, TextRule rule);

// How many bytes the character or broken sequence at the start of `utf8`
// takes: 1 to 4; 0 for the empty text.
std::size_t Utf8SequenceLength(std::string_view utf8);

// The characters of UTF-8 text and of UTF-16 text.
std::u32string CharactersOfUtf8(std::string_view utf8, TextRule rule = TextRule::kStrict);
std::u32string CharactersOfUtf16(std::u16string_view utf16, TextRule rule = TextRule::kStrict);

// One character's UTF-8 bytes and UTF-16 units; empty for a value that is no
// character under `rule`.
std::string Utf8Of(char32_t character, TextRule rule = TextRule::kStrict);
std::u16string Utf16Of(char32_t character, TextRule rule = TextRule::kStrict);

// Characters as UTF-8 and as UTF-16; a value that is no character under
// `rule` is written as U+FFFD, the replacement character.
std::string Utf8OfCharacters(std::u32string_view characters, TextRule rule = TextRule::kStrict);
std::u16string Utf16OfCharacters(std::u32string_view characters, TextRule rule = TextRule::kStrict);

}  // namespace tarnwick
