#include "model/cp437_unicode.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/utf8_encoding.h"

namespace vyne {

namespace {

// The Unicode character shown for each code, eight codes a line. Code 0 shows as a
// blank like code 32, the other control codes as their graphic glyphs.
// clang-format off
constexpr std::array<char32_t, 256> kUnicode{
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',       // 0x00
    U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',       // 0x08
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',       // 0x10
    U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',       // 0x18
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',      // 0x20
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',       // 0x28
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',       // 0x30
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',       // 0x38
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',       // 0x40
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',       // 0x48
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',       // 0x50
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',      // 0x58
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',       // 0x60
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',       // 0x68
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',       // 0x70
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',       // 0x78
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',       // 0x80
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',       // 0x88
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',       // 0x90
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',       // 0x98
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',       // 0xa0
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',       // 0xa8
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',       // 0xb0
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',       // 0xb8
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',       // 0xc0
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',       // 0xc8
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',       // 0xd0
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',       // 0xd8
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',       // 0xe0
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',       // 0xe8
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',       // 0xf0
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 0xf8
};
// clang-format on

struct ReverseEntry {
    char32_t character;
    std::uint8_t code;
};

// Code 0 shares its blank with code 32 and is left out, so that a typed space reads
// back as 32. Every other code has a character of its own.
constexpr std::size_t kFirstReversedCode = 1;

constexpr auto makeReverseTable() {
    std::array<ReverseEntry, kUnicode.size() - kFirstReversedCode> entries{};
    for (std::size_t code = kFirstReversedCode; code < kUnicode.size(); ++code) {
        entries[code - kFirstReversedCode] = {kUnicode[code], static_cast<std::uint8_t>(code)};
    }
    std::sort(entries.begin(), entries.end(), [](const ReverseEntry& a, const ReverseEntry& b) {
        return a.character < b.character;
    });
    return entries;
}

constexpr auto kReverse = makeReverseTable();

constexpr bool reverseIsUnambiguous() {
    return std::adjacent_find(kReverse.begin(), kReverse.end(),
                              [](const ReverseEntry& a, const ReverseEntry& b) {
                                  return a.character == b.character;
                              }) == kReverse.end();
}

static_assert(kUnicode[0] == kUnicode[' '], "code 0 shows the same blank as a space");
static_assert(reverseIsUnambiguous(), "two codes show the same character");

// ASCII stand-ins for the graphic glyphs of codes 0x00-0x1f.
constexpr char kControlFallback[] =
    " oO*****#o#????*"   // 0x00
    "><|!PS-|^v><L-^v";  // 0x10

// ASCII stand-ins for codes 0x80-0xff: letters lose their accents, Greek letters
// become their Latin counterparts, signs their nearest ASCII sign, lines + - | = and
// solid shapes #.
constexpr char kHighFallback[] =
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--?\?!<>"  // 0xa0 (\? keeps ??! from reading as a trigraph)
    ".:#|++++++|+++++"   // 0xb0
    "++++-++++++++=++"   // 0xc0
    "+++++++++++#####"   // 0xd0
    "aBGpSsutFOOd?fen"   // 0xe0
    "=+><||/~o..vn2# ";  // 0xf0

static_assert(sizeof(kControlFallback) == 0x20 + 1);
static_assert(sizeof(kHighFallback) == 0x80 + 1);

constexpr char kHouseFallback = '^';

}  // namespace

char32_t unicodeFor(std::uint8_t code) { return kUnicode[code]; }

std::optional<std::uint8_t> cp437For(char32_t character) {
    const auto entry = std::lower_bound(
        kReverse.begin(), kReverse.end(), character,
        [](const ReverseEntry& e, char32_t wanted) { return e.character < wanted; });
    if (entry == kReverse.end() || entry->character != character) {
        return std::nullopt;
    }
    return entry->code;
}

char asciiFallbackFor(std::uint8_t code) {
    if (code < 0x20) {
        return kControlFallback[code];
    }
    if (code < 0x7f) {
        return static_cast<char>(code);
    }
    if (code == 0x7f) {
        return kHouseFallback;
    }
    return kHighFallback[code - 0x80];
}

Text cp437TextOf(std::string_view utf8) {
    constexpr char kNoCode = '?';
    Text text;
    for (const char32_t character : decodeUtf8(utf8)) {
        const std::optional<std::uint8_t> code = cp437For(character);
        text += code ? static_cast<char>(*code) : kNoCode;
    }
    return text;
}

std::string utf8Of(const Text& text) {
    std::string utf8;
    for (const char code : text) {
        appendUtf8(utf8, unicodeFor(static_cast<std::uint8_t>(code)));
    }
    return utf8;
}

}  // namespace vyne
