#include "model/quoted_name.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/utf8_encoding.h"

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
// The C1 controls, which a terminal acts on as it does on ESC sequences.
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9f;

void appendHex(std::string& text, unsigned char byte) {
    text += kBackslash;
    text += 'x';
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xf];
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
    const Utf8Character character = utf8CharacterAt(rest, 0);
    return character.code >= kFirstC1 && character.code <= kLastC1 ? 0 : character.length;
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
