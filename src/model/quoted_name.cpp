#include "model/quoted_name.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace vyne {

namespace {

constexpr char kQuote = '\'';
constexpr char kBackslash = '\\';
// The escapes that have a letter of their own, and the quote and the
// backslash, which stand for themselves behind a backslash.
constexpr std::array<std::pair<char, std::string_view>, 5> kNamedEscapes{{
    {'\'', "\\'"},
    {'\\', "\\\\"},
    {'\n', "\\n"},
    {'\t', "\\t"},
    {'\r', "\\r"},
}};
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;
constexpr std::string_view kHexDigits = "0123456789abcdef";
// The C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
constexpr unsigned char kC1Lead = 0xc2;
constexpr unsigned char kLastC1Trail = 0x9f;

void appendHex(std::string& text, unsigned char byte) {
    text += kBackslash;
    text += 'x';
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xf];
}

// How many bytes the well-formed UTF-8 character at the start of bytes
// takes; 0 when it is not one (a stray byte, a cut or overlong sequence, a
// surrogate, beyond U+10FFFF).
std::size_t utf8Length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        low = 0x80;
        high = 0x7ff;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = 0x800;
        high = 0xffff;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = 0x10000;
        high = 0x10ffff;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    std::uint32_t code = lead & (0x7fU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0U) != 0x80U) {
            return 0;
        }
        code = (code << 6) | (next & 0x3fU);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code >= low && code <= high && !surrogate ? length : 0;
}

// How many bytes at the start of rest are shown as they are: a printable
// ASCII character, or a well-formed UTF-8 one that is not a C1 control; 0
// when the first byte is escaped.
std::size_t shownAsItIs(std::string_view rest) {
    const auto byte = static_cast<unsigned char>(rest[0]);
    if (byte < kFirstPrintable || byte == kDelete) {
        return 0;
    }
    if (byte < kDelete) {
        return 1;
    }
    if (byte == kC1Lead && rest.size() > 1 && static_cast<unsigned char>(rest[1]) <= kLastC1Trail) {
        return 0;
    }
    return utf8Length(rest);
}

}  // namespace

std::string quotedName(std::string_view name) {
    std::string text(1, kQuote);
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const auto* const named =
            std::find_if(kNamedEscapes.begin(), kNamedEscapes.end(),
                         [&](const auto& escape) { return escape.first == name[at]; });
        if (named != kNamedEscapes.end()) {
            text += named->second;
            ++at;
        } else if (const std::size_t length = shownAsItIs(name.substr(at)); length != 0) {
            text.append(name.substr(at, length));
            at += length;
        } else {
            appendHex(text, byte);
            ++at;
        }
    }
    text += kQuote;
    return text;
}

}  // namespace vyne
