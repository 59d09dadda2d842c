#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vyne {

// Appends the UTF-8 bytes of one Unicode code point.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// One UTF-8 character and the bytes it takes; a length of 0 when the bytes
// do not begin a well-formed one. Well-formed is the shortest form of a code
// point up to U+10FFFF that is no surrogate: an overlong form, a surrogate,
// a code point past U+10FFFF, a cut sequence and a stray continuation byte
// are not.
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;
};

inline Utf8Character utf8CharacterAt(std::string_view utf8, std::size_t at) {
    constexpr char32_t kLargest = 0x10FFFF;
    constexpr char32_t kFirstSurrogate = 0xD800;
    constexpr char32_t kLastSurrogate = 0xDFFF;
    // The smallest code point each length may carry, by length.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = lead < 0x80                   ? 1
                       : lead >= 0xc2 && lead < 0xe0 ? 2
                       : lead >= 0xe0 && lead < 0xf0 ? 3
                       : lead >= 0xf0 && lead < 0xf5 ? 4
                                                     : 0;
    char32_t c = length == 1 ? lead : lead & (0x7fU >> length);
    bool whole = length > 0 && at + static_cast<std::size_t>(length) <= utf8.size();
    for (int i = 1; whole && i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
        whole = (next & 0xc0U) == 0x80U;
        c = (c << 6) | (next & 0x3fU);
    }
    whole = whole && c >= kSmallest[length] && c <= kLargest &&
            (c < kFirstSurrogate || c > kLastSurrogate);
    return whole ? Utf8Character{c, static_cast<std::size_t>(length)} : Utf8Character{};
}

// The code points of UTF-8 text; a byte that does not begin a well-formed
// character becomes U+FFFD, the replacement character, and the next byte is
// read afresh.
inline std::vector<char32_t> decodeUtf8(std::string_view utf8) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::vector<char32_t> out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Character character = utf8CharacterAt(utf8, at);
        out.push_back(character.length != 0 ? character.code : kReplacement);
        at += character.length != 0 ? character.length : 1;
    }
    return out;
}

}  // namespace vyne
