/*
 * Checks how a band of six pixel rows becomes one character per column, and how a run of bands is
 * closed. Tests build rows with bandWith, or by hand, and compare the exact bytes appended to a
 * string.
 */
#include "fax/fax_encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace vyne::fax {
namespace {

constexpr int kControl = 'K';
constexpr int kEndOfData = 26;

TEST(FaxEncoder, EveryPatternHasACharacterThatDrawsIt) {
    for (int pattern = 0; pattern < 64; ++pattern) {
        const int code = codeForPattern(static_cast<std::uint8_t>(pattern));
        EXPECT_NE(code, kControl) << pattern;
        EXPECT_NE(code, kEndOfData) << pattern;
        // A column character draws (code - 48) mod 64.
        EXPECT_EQ(((code - 48) % 64 + 64) % 64, pattern) << pattern;
    }
    // 48 + 27 is 75, the control character 'K', so this pattern takes 64 more: 139 - 48 = 91, and
    // 91 mod 64 is 27 again.
    EXPECT_EQ(codeForPattern(27), 139);
    EXPECT_EQ(codeForPattern(0), '0');
    EXPECT_EQ(codeForPattern(63), 'o');
}

BandRows bandWith(std::initializer_list<std::pair<int, std::uint8_t>> columns) {
    BandRows rows{};
    for (const auto& [x, pattern] : columns) {
        for (int row = 0; row < 6; ++row) {
            // Bit 5 goes to row 0, and within a byte the leftmost column is the high bit: x = 9 is
            // byte 1, mask 0x40.
            if ((pattern >> (5 - row) & 1) != 0) {
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return rows;
}

struct BandCase {
    const char* name;
    BandRows rows;
    bool opensWithBandChange;
    std::string data;
};

TEST(FaxEncoder, WritesBandsWithAnEvenNumberOfColumns) {
    // Trailing blank columns are dropped, then the count is padded to even: columns 0 and 2 give
    // three characters and a padding '0'.
    for (const BandCase& c : {
             BandCase{"blank first band", BandRows{}, false, ""},
             BandCase{"blank later band", BandRows{}, true, "Kc00000"},
             BandCase{"first band, odd width", bandWith({{0, 63}, {2, 27}}), false,
                      "o0\x8b"
                      "0"},
             BandCase{"first band, even width", bandWith({{1, 1}}), false, "01"},
             BandCase{"later band, column 0 lost", bandWith({{0, 63}, {1, 15}}), true, "Kc0000?"},
             BandCase{"later band, padded", bandWith({{2, 63}}), true, "Kc00000o0"},
             BandCase{"last column", bandWith({{639, 32}}), false, std::string(639, '0') + "P"},
         }) {
        std::string data;
        appendBand(data, c.rows, c.opensWithBandChange);
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST(FaxEncoder, PatternBitFiveIsTheTopRow) {
    BandRows rows{};
    rows[0][1] = 0x40;  // row 0, column 9
    rows[5][1] = 0x40;
    EXPECT_EQ(patternAt(rows, 9), 0b100001);
    EXPECT_EQ(patternAt(rows, 8), 0);
}

TEST(FaxEncoder, DataEndWithAHeldBackColumnAndCtrlZ) {
    // The held-back 'o' is odd, so it gets a '0' before the closing byte 26.
    std::string data = "o";
    appendDataEnd(data);
    EXPECT_EQ(data, std::string("o0\x1a"));
}

}  // namespace
}  // namespace vyne::fax
