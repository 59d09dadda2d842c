#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/text.h"

namespace vyne {

// The Unicode character that shows the code page 437 glyph of a code
// (codes 1-31 and 127 as their graphic glyphs, 0 and 255 as blanks).
char32_t unicodeFor(std::uint8_t code);

// The code page 437 code whose glyph a Unicode character shows; none when
// the character has no code (input of such a character is refused).
std::optional<std::uint8_t> cp437For(char32_t character);

// UTF-8 text, a file's own name, in code page 437: a character without a
// code there shows as "?".
Text cp437TextOf(std::string_view utf8);
// Code page 437 text in UTF-8, each code as the character showing its glyph.
std::string utf8Of(const Text& text);

// The nearest plain ASCII character for a code, for terminals whose locale
// is not UTF-8: letters with accents lose them, box lines become + - |.
char asciiFallbackFor(std::uint8_t code);

}  // namespace vyne
