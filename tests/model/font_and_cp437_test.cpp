#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/cp437_unicode.h"
#include "model/font8x8.h"
#include "model/utf8_encoding.h"

namespace vyne::host {
namespace {

// Digits come out lowest first and are put in front: 130 gives "2", then "82", and so "0x82". The
// loop tests at its end so that 0 still gets its one digit, "0x0".
std::string hex(unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + text;
}

// ---------------------------------------------------------------------------------------
// UTF-8

// Each well-formed character is its code point; each byte that begins none
// is one U+FFFD, and the next byte is read afresh (so a cut sequence gives
// one for each of its bytes, and the character after it comes whole).
TEST(Utf8Decoding, MalformedBytesBecomeTheReplacementCharacterEach) {
    // A short name for U+FFFD, so that the number of replacements in a row below can be counted
    // against the bytes beside it.
    constexpr char32_t R = 0xFFFD;
    struct Case {
        // A view made from a bare literal ends at the first zero byte, which is why the case of
        // the NUL character gives its length of 1. Some literals are split in two because a hex
        // escape would take in a following letter such as A or b as another digit.
        std::string_view bytes;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        // Well-formed, at the edges of each length and around the surrogates.
        {"A\x7f", {'A', 0x7F}},
        {std::string_view("\0", 1), {0}},
        {"\xc2\x80\xdf\xbf", {0x80, 0x7FF}},
        {"\xe0\xa0\x80\xef\xbf\xbf", {0x800, 0xFFFF}},
        {"\xed\x9f\xbf\xee\x80\x80", {0xD7FF, 0xE000}},
        {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", {0x10000, 0x10FFFF}},
        {"\xe2\x82\xac", {0x20AC}},
        // C0 and C1 leads: only overlong forms of ASCII.
        {"\xc0\x80", {R, R}},
        {"\xc1\xbf"
         "A",
         {R, R, 'A'}},
        // Stray continuations, alone and between characters.
        {"\x80", {R}},
        {"\xbf\x80", {R, R}},
        {"a\x9b"
         "b",
         {'a', R, 'b'}},
        {"\xc3\xa9\xa9", {0xE9, R}},
        // Cut sequences: at the end, before ASCII, before another lead.
        {"\xc3", {R}},
        {"\xe2\x82", {R, R}},
        {"\xf0\x9f\x98", {R, R, R}},
        {"\xc3"
         "A",
         {R, 'A'}},
        {"\xe2\x82"
         "A",
         {R, R, 'A'}},
        {"\xe2\xc3\xa9", {R, 0xE9}},
        {"\xf0\x9f\x98\xe2\x82\xac", {R, R, R, 0x20AC}},
        // Overlong forms of three and four bytes.
        {"\xe0\x80\x80", {R, R, R}},
        {"\xe0\x9f\xbf", {R, R, R}},
        {"\xf0\x80\x80\x80", {R, R, R, R}},
        {"\xf0\x8f\xbf\xbf", {R, R, R, R}},
        // Surrogates, first and last.
        {"\xed\xa0\x80", {R, R, R}},
        {"\xed\xbf\xbf", {R, R, R}},
        // Past U+10FFFF, and bytes that never begin a character.
        {"\xf4\x90\x80\x80", {R, R, R, R}},
        {"\xf5\x80\x80\x80", {R, R, R, R}},
        {"\xf8\xfe\xff", {R, R, R}},
    };
    // All cases run in one test, so a failure shows the input's bytes in hex to tell which one it
    // was.
    for (const Case& c : cases) {
        std::string shown;
        for (const char byte : c.bytes) {
            // The cast to unsigned char comes first because char may be signed: the byte c3 would
            // otherwise widen to 0xffffffc3.
            shown += hex(static_cast<unsigned char>(byte)) + " ";
        }
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << shown;
    }
}

// ---------------------------------------------------------------------------------------
// Code page 437 and Unicode

struct CodeAndCharacter {
    std::uint8_t code;
    char32_t character;
};

// The cases are a sample from each region of the table: blanks, control codes, ASCII, accented
// letters, signs, shades, box pieces, blocks, Greek and mathematics. Look-alikes are pinned to one
// code point, such as sharp s and not beta for 0xE1, and the micro sign and not Greek mu for 0xE6.
TEST(Cp437Unicode, WellKnownCodesShowTheirCharacters) {
    const CodeAndCharacter cases[] = {
        {0x00, U'\u0020'}, {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x20, U'\u0020'},
        {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
        {0x81, U'\u00FC'}, {0x9B, U'\u00A2'}, {0x9E, U'\u20A7'}, {0x9F, U'\u0192'},
        {0xA8, U'\u00BF'}, {0xA9, U'\u2310'}, {0xAF, U'\u00BB'}, {0xB0, U'\u2591'},
        {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xBC, U'\u255D'},
        {0xC4, U'\u2500'}, {0xC5, U'\u253C'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
        {0xCE, U'\u256C'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
        {0xE0, U'\u03B1'}, {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xE6, U'\u00B5'},
        {0xEC, U'\u221E'}, {0xF4, U'\u2320'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
        {0xFD, U'\u00B2'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicodeFor(c.code), c.character) << "code " << hex(c.code);
    }
}

// As screen codes, 1 to 31 are pictures and not control characters. The array starts at code 1, so
// code 1 is glyphs[0], the white face U+263A, and code 31 is glyphs[30], the triangle U+25BC.
TEST(Cp437Unicode, ControlCodesShowTheirGraphicGlyphs) {
    const std::array<char32_t, 31> glyphs{
        U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022', U'\u25D8',
        U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C', U'\u25BA',
        U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191',
        U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    };
    for (unsigned code = 1; code < 32; ++code) {
        EXPECT_EQ(unicodeFor(static_cast<std::uint8_t>(code)), glyphs[code - 1])
            << "code " << hex(code);
    }
}

TEST(Cp437Unicode, PrintableAsciiIsItselfEverywhere) {
    for (unsigned code = 0x20; code <= 0x7E; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(unicodeFor(c), static_cast<char32_t>(code)) << "code " << hex(code);
        EXPECT_EQ(cp437For(static_cast<char32_t>(code)), std::optional<std::uint8_t>(c))
            << "code " << hex(code);
        EXPECT_EQ(asciiFallbackFor(c), static_cast<char>(code)) << "code " << hex(code);
    }
}

// Together with the test that no character repeats, this makes the two directions exact inverses,
// apart from code 0.
TEST(Cp437Unicode, EveryCodeReadsBackFromItsCharacter) {
    // Code 0 shows the same blank as code 32 and reads back as 32; all others are exact.
    EXPECT_EQ(cp437For(unicodeFor(0)), std::optional<std::uint8_t>(0x20));
    // The counter is wider than the code on purpose: a std::uint8_t would wrap from 255 to 0 and
    // never reach 256. The other loops over all codes do the same.
    for (unsigned code = 1; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(cp437For(unicodeFor(c)), std::optional<std::uint8_t>(c)) << "code " << hex(code);
    }
}

// Code 0 is left out of the set, as it would clash with 32; the pair is compared by itself at the
// end. insert() reports false in its second member when the character was there already.
TEST(Cp437Unicode, OnlyTheTwoBlanksShareACharacter) {
    std::set<char32_t> seen;
    for (unsigned code = 1; code < 256; ++code) {
        EXPECT_TRUE(seen.insert(unicodeFor(static_cast<std::uint8_t>(code))).second)
            << "code " << hex(code) << " repeats the character of an earlier code";
    }
    EXPECT_EQ(unicodeFor(0), unicodeFor(0x20));
    EXPECT_NE(unicodeFor(0xFF), unicodeFor(0x20)) << "255 is the no-break space";
}

// The control characters are refused although codes 1 to 31 exist, since those codes stand for
// pictures: code 1 is read back from U+263A, not from U+0001. U+0000 is refused too, though code 0
// has a glyph.
TEST(Cp437Unicode, CharactersWithoutACodeAreRefused) {
    const char32_t refused[] = {
        U'\u0000', U'\u0001', U'\u0009',     U'\u000A',     U'\u000D', U'\u001B', U'\u001F',
        U'\u007F',                                       // control characters
        U'\u00C0', U'\u00E3', U'\u0100',     U'\u20AC',  // letters and signs the code page lacks
        U'\u2603', U'\uFFFD', U'\U0001F600', U'\U0010FFFF',
    };
    for (char32_t character : refused) {
        EXPECT_EQ(cp437For(character), std::nullopt) << "character " << hex(character);
    }
}

// The bounds are the space and the tilde, the ends of printable ASCII. A byte of 0x80 or more
// fails one of the two checks whether char is signed or not.
TEST(Cp437AsciiFallback, EveryCodeHasAPrintableStandIn) {
    for (unsigned code = 0; code < 256; ++code) {
        const char c = asciiFallbackFor(static_cast<std::uint8_t>(code));
        EXPECT_GE(c, ' ') << "code " << hex(code);
        EXPECT_LE(c, '~') << "code " << hex(code);
    }
}

// Each accented letter must keep its base letter and its case: 0x81, u with two dots, gives 'u'
// and 0x9A, the capital, gives 'U'. The ligatures 0x91 and 0x92 have no single base letter and are
// not among the cases.
TEST(Cp437AsciiFallback, BlanksAndAccentedLettersLoseOnlyTheirDecoration) {
    const std::pair<std::uint8_t, char> cases[] = {
        {0x00, ' '}, {0xFF, ' '},  // the blanks
        {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x86, 'a'},
        {0x87, 'c'}, {0x88, 'e'}, {0x89, 'e'}, {0x8A, 'e'}, {0x8B, 'i'}, {0x8C, 'i'}, {0x8D, 'i'},
        {0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0x96, 'u'},
        {0x97, 'u'}, {0x98, 'y'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'},
        {0xA3, 'u'}, {0xA4, 'n'}, {0xA5, 'N'},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(asciiFallbackFor(code), expected) << "code " << hex(code);
    }
}

// ---------------------------------------------------------------------------------------
// The font

bool pixel(const Glyph& glyph, int row, int column) {
    // Bit 7 is the leftmost column. For a row of 0xF0, column 3 shifts by 4 and finds a 1, while
    // column 4 shifts by 3 and finds a 0. Row and column must lie in 0 to 7, as nothing is checked
    // here.
    return (glyph[row] >> (7 - column) & 1) != 0;
}

// Gives 0 to 64. It also counts the differing pixels of two glyphs when handed their XOR.
int pixelCount(const Glyph& glyph) {
    int count = 0;
    for (int row = 0; row < kGlyphSize; ++row) {
        for (int column = 0; column < kGlyphSize; ++column) {
            count += pixel(glyph, row, column) ? 1 : 0;
        }
    }
    return count;
}

// One column of a glyph as a byte: bit 7 is row 0.
std::uint8_t columnBits(const Glyph& glyph, int column) {
    // Row 0 is shifted in first and so ends up highest. The upper half block, with rows 0 to 3
    // set, gives 0xF0 for each column.
    unsigned bits = 0;
    for (int row = 0; row < kGlyphSize; ++row) {
        bits = bits << 1 | (pixel(glyph, row, column) ? 1U : 0U);
    }
    return static_cast<std::uint8_t>(bits);
}

// The strokes of a glyph: its set pixels grouped by four-way neighbourhood.
std::vector<std::vector<std::pair<int, int>>> strokes(const Glyph& glyph) {
    // A flood fill from each set pixel not yet seen. Pixels that touch only at a corner belong to
    // different strokes, and a blank glyph has none.
    std::array<std::array<bool, kGlyphSize>, kGlyphSize> seen{};
    std::vector<std::vector<std::pair<int, int>>> found;
    for (int row = 0; row < kGlyphSize; ++row) {
        for (int column = 0; column < kGlyphSize; ++column) {
            if (!pixel(glyph, row, column) || seen[row][column]) {
                continue;
            }
            std::vector<std::pair<int, int>> stroke;
            std::vector<std::pair<int, int>> pending{{row, column}};
            // A pixel is marked when it is put on the list, not when it is taken off; otherwise
            // two neighbours could both add it and it would be in the stroke twice.
            seen[row][column] = true;
            while (!pending.empty()) {
                // This has to be a copy, because pop_back() ends the life of the element it came
                // from.
                const auto [r, c] = pending.back();
                pending.pop_back();
                stroke.emplace_back(r, c);
                const std::pair<int, int> next[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (const auto& [nr, nc] : next) {
                    // The bounds come first: the && stops there, so pixel() and seen are never
                    // asked about row -1 or column 8.
                    if (nr >= 0 && nr < kGlyphSize && nc >= 0 && nc < kGlyphSize &&
                        pixel(glyph, nr, nc) && !seen[nr][nc]) {
                        seen[nr][nc] = true;
                        pending.emplace_back(nr, nc);
                    }
                }
            }
            found.push_back(stroke);
        }
    }
    return found;
}

// The two blanks and the no-break space. A stray pixel in one of them would show all over an empty
// screen.
TEST(Font, BlankCodesHaveNoPixels) {
    for (std::uint8_t code : {0x00, 0x20, 0xFF}) {
        EXPECT_EQ(pixelCount(glyphFor(code)), 0) << "code " << hex(code);
    }
}

// These glyphs are compared byte for byte, since their shape is fixed by their area: four rows of
// 0xFF for a half above or below, eight rows of 0xF0 or 0x0F for one at the side.
TEST(Font, BlockElementsCoverExactlyTheirArea) {
    const std::pair<std::uint8_t, Glyph> cases[] = {
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
        {0xDC, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // lower half
        {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half
        {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},  // right half
        {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // upper half
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(glyphFor(code), expected) << "code " << hex(code);
    }
}

// Of a cell's 64 pixels, 16, 32 and 48 are set. Only the number is held fixed, so the dots may be
// arranged in any pattern.
TEST(Font, ShadesCoverAQuarterAHalfAndThreeQuarters) {
    EXPECT_EQ(pixelCount(glyphFor(0xB0)), 16);
    EXPECT_EQ(pixelCount(glyphFor(0xB1)), 32);
    EXPECT_EQ(pixelCount(glyphFor(0xB2)), 48);
}

TEST(Font, StraightLinesCrossTheWholeCell) {
    // Horizontal lines look the same in every column, vertical lines in every row.
    for (std::uint8_t code : {0xC4, 0xCD}) {
        const Glyph& line = glyphFor(code);
        // Without this a blank glyph would pass, as its columns are all alike too.
        EXPECT_NE(columnBits(line, 0), 0) << "code " << hex(code);
        for (int column = 1; column < kGlyphSize; ++column) {
            EXPECT_EQ(columnBits(line, column), columnBits(line, 0))
                << "code " << hex(code) << " column " << column;
        }
    }
    for (std::uint8_t code : {0xB3, 0xBA}) {
        const Glyph& line = glyphFor(code);
        EXPECT_NE(line[0], 0) << "code " << hex(code);
        for (int row = 1; row < kGlyphSize; ++row) {
            EXPECT_EQ(line[row], line[0]) << "code " << hex(code) << " row " << row;
        }
    }
    // Single and double lines must differ, or the test of the box pieces' edges could not tell one
    // kind of arm from the other.
    EXPECT_NE(columnBits(glyphFor(0xC4), 0), columnBits(glyphFor(0xCD), 0));
    EXPECT_NE(glyphFor(0xB3)[0], glyphFor(0xBA)[0]);
}

// What leaves the middle of a box piece in one direction. A piece may mix kinds, as 0xB5 does with
// single arms up and down and a double arm to the left.
enum class Arm { None, Single, Double };

// The arms are given in the order up, down, left, right, and the rows of the table below depend on
// it. {0xDA, N, S, N, S} is a corner with single arms going down and right.
struct BoxPiece {
    std::uint8_t code;
    Arm up, down, left, right;
};

// Short names only to keep the table of pieces in columns.
constexpr Arm N = Arm::None;
constexpr Arm S = Arm::Single;
constexpr Arm D = Arm::Double;

// The arms of every box drawing piece, as its Unicode name describes it.
constexpr BoxPiece kBoxPieces[] = {
    {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
    {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
    {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
    {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
    {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
    {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
    {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
    {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
    {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
    {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
};

// For 0xDA the top and left edges must be empty, the bottom edge must equal row 7 of 0xB3 and the
// right edge column 7 of 0xC4. Since every piece is held to the same straight lines, any two
// pieces with matching arms join without a step or gap.
TEST(Font, BoxPiecesMeetTheirNeighboursAtTheCellEdges) {
    // Where a piece has an arm, its edge must carry exactly the pixels of the straight
    // line of that kind; where it has none, the edge must be empty.
    const auto horizontal = [](Arm arm, int column) -> std::uint8_t {
        if (arm == Arm::None) {
            return 0;
        }
        // The reference is taken from the font itself, so moving or thickening the straight lines
        // means redrawing every piece that has such an arm.
        return columnBits(glyphFor(arm == Arm::Single ? 0xC4 : 0xCD), column);
    };
    const auto vertical = [](Arm arm, int row) -> std::uint8_t {
        if (arm == Arm::None) {
            return 0;
        }
        return glyphFor(arm == Arm::Single ? 0xB3 : 0xBA)[row];
    };
    for (const auto& piece : kBoxPieces) {
        const Glyph& glyph = glyphFor(piece.code);
        const std::string name = "code " + hex(piece.code);
        EXPECT_EQ(glyph[0], vertical(piece.up, 0)) << name << ", top edge";
        EXPECT_EQ(glyph[7], vertical(piece.down, 7)) << name << ", bottom edge";
        EXPECT_EQ(columnBits(glyph, 0), horizontal(piece.left, 0)) << name << ", left edge";
        EXPECT_EQ(columnBits(glyph, 7), horizontal(piece.right, 7)) << name << ", right edge";
    }
}

// The edge test sees only the outermost pixels; this one finds a speck or a broken line inside the
// cell.
TEST(Font, BoxPiecesHaveNoLooseStrokes) {
    // Every stroke of a piece runs out to an edge of the cell, and pieces made of single
    // lines only are one unbroken stroke.
    for (const auto& piece : kBoxPieces) {
        const auto found = strokes(glyphFor(piece.code));
        for (const auto& stroke : found) {
            bool reachesEdge = false;
            for (const auto& [row, column] : stroke) {
                reachesEdge = reachesEdge || row == 0 || row == 7 || column == 0 || column == 7;
            }
            EXPECT_TRUE(reachesEdge) << "code " << hex(piece.code);
        }
        const Arm arms[] = {piece.up, piece.down, piece.left, piece.right};
        bool singleOnly = true;
        // A piece with even one double arm is left out of the count, because its parallel lines
        // may be separate strokes.
        for (Arm arm : arms) {
            singleOnly = singleOnly && arm != Arm::Double;
        }
        if (singleOnly) {
            // The count also catches a blank glyph, which has no strokes and so passes the loop
            // above untested.
            EXPECT_EQ(found.size(), 1U) << "code " << hex(piece.code);
        }
    }
}

TEST(Cp437AsciiFallback, BoxPiecesBecomeLinesOrCrossings) {
    for (const auto& piece : kBoxPieces) {
        const bool vertical = piece.up != Arm::None || piece.down != Arm::None;
        const bool horizontal = piece.left != Arm::None || piece.right != Arm::None;
        // Arms on both axes ask for "+", so corners count as crossings. 0xBA has only vertical
        // arms and must be "|", while 0xCD has only horizontal ones and may be "-" or "=".
        const std::string_view allowed = vertical && horizontal ? "+" : vertical ? "|" : "-=";
        EXPECT_NE(allowed.find(asciiFallbackFor(piece.code)), std::string_view::npos)
            << "code " << hex(piece.code);
    }
    for (std::uint8_t code : {0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) {
        EXPECT_EQ(asciiFallbackFor(code), '#') << "code " << hex(code);
    }
}

// Starts after the space, which is blank. Each glyph is compared only with those before it, so
// each pair is checked once.
TEST(Font, PrintableAsciiGlyphsAreDrawnAndAllDifferent) {
    for (unsigned code = 0x21; code <= 0x7E; ++code) {
        const Glyph& glyph = glyphFor(static_cast<std::uint8_t>(code));
        EXPECT_GT(pixelCount(glyph), 0) << "'" << static_cast<char>(code) << "'";
        for (unsigned other = 0x21; other < code; ++other) {
            EXPECT_NE(glyph, glyphFor(static_cast<std::uint8_t>(other)))
                << "'" << static_cast<char>(code) << "' and '" << static_cast<char>(other) << "'";
        }
    }
}

TEST(Font, LookAlikeCharactersDifferByMoreThanAStrayPixel) {
    // One or two pixels of difference are lost while reading, so look-alikes must differ
    // in at least three.
    const std::pair<char, char> pairs[] = {
        {'l', '1'}, {'l', 'I'}, {'1', 'I'},  {'O', '0'}, {'o', '0'}, {'l', '|'}, {'I', '|'},
        {'i', 'l'}, {'B', '8'}, {'S', '5'},  {'Z', '2'}, {'D', 'O'}, {'Q', 'O'}, {'g', 'q'},
        {'g', 'y'}, {'h', 'n'}, {'u', 'v'},  {'c', 'e'}, {'C', 'G'}, {'P', 'R'}, {'E', 'F'},
        {'M', 'N'}, {'V', 'U'}, {'\'', '`'}, {'(', '['}, {'-', '_'}, {'+', '*'},
    };
    for (const auto& [a, b] : pairs) {
        const Glyph& first = glyphFor(static_cast<std::uint8_t>(a));
        const Glyph& second = glyphFor(static_cast<std::uint8_t>(b));
        Glyph difference{};
        for (int row = 0; row < kGlyphSize; ++row) {
            // XOR leaves a pixel set where just one of the two glyphs has it, so the count below
            // is the number of places where they differ.
            difference[row] = static_cast<std::uint8_t>(first[row] ^ second[row]);
        }
        EXPECT_GE(pixelCount(difference), 3) << "'" << a << "' and '" << b << "'";
    }
}

TEST(Font, LettersAndDigitsShareOneBaselineAndHeight) {
    // Capitals, digits and ascenders start on row 0, small letters on row 2, and all of
    // them stand on row 6; only the descenders reach row 7, and the last column stays
    // free to keep neighbours apart.
    const std::string_view fromTop = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789bdfhiklt";
    const std::string_view small = "acemnorsuvwxz";
    const std::string_view descending = "gjpqy";
    // 44, 13 and 5 characters make the 62 letters and digits, each in one group only. A character
    // put in two groups would have to meet the rules of both.
    const std::string all = std::string(fromTop) + std::string(small) + std::string(descending);
    for (char c : all) {
        const Glyph& glyph = glyphFor(static_cast<std::uint8_t>(c));
        const bool descends = descending.find(c) != std::string_view::npos;
        // The descending letters are in neither this group nor the small one, so the row they
        // start on is left open; "j" may have its dot above the others.
        if (fromTop.find(c) != std::string_view::npos) {
            EXPECT_NE(glyph[0], 0) << "'" << c << "' should reach the top row";
        }
        if (small.find(c) != std::string_view::npos) {
            // The OR of two rows is 0 only when both are empty.
            EXPECT_EQ(glyph[0] | glyph[1], 0) << "'" << c << "' should leave rows 0-1 free";
            EXPECT_NE(glyph[2], 0) << "'" << c << "' should start on row 2";
        }
        if (!descends) {
            EXPECT_NE(glyph[6], 0) << "'" << c << "' should stand on row 6";
        }
        // This works in both directions: a descender must have pixels in row 7 and every other
        // character must have none there, the tail of "Q" included.
        EXPECT_EQ(glyph[7] != 0, descends) << "'" << c << "' and the bottom row";
        EXPECT_EQ(columnBits(glyph, 7), 0) << "'" << c << "' should leave column 7 free";
    }
}

}  // namespace
}  // namespace vyne::host
