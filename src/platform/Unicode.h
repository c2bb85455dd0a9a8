#pragma once

#include <string>
#include <string_view>

namespace platform
{
constexpr char32_t kReplacementCharacter = U'\uFFFD';

// UTF-8 to code points. Every byte sequence that is not well-formed UTF-8 (stray
// continuation bytes, overlong forms, surrogates, values past U+10FFFF, a cut-off
// tail) becomes one U+FFFD, so any input decodes.
std::u32string DecodeUtf8(std::string_view text);

// The text with every byte that is not part of well-formed UTF-8 written as \xNN, for
// echoing outside input in a diagnostic without sending broken UTF-8 to the terminal.
std::string EscapeInvalidUtf8(std::string_view text);

// Code points to UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

// One code point as UTF-16 code units (one, or a surrogate pair).
std::u16string EncodeUtf16(char32_t codePoint);
} // namespace platform
