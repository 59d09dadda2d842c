#include "fax_fixture.h"

#include <array>

#include "fax/fax_encoder.h"
#include "model/font8x8.h"

namespace vyne::bench {

namespace {

constexpr int kBand = 6;
constexpr int kTextRows = 96;
constexpr int kSelectorPattern = 35;  // what the band change's "c" draws at column 0

constexpr std::array<std::array<int, 4>, 4> kBayer{{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

const char* const kWords =
    "TEST REPORT  CHANNEL 4  LEVEL -12 dB  SYNC OK  LINE 1200 BAUD  PAGE 0001 "
    "The quick brown fox jumps over the lazy dog 0123456789 ";

}  // namespace

std::vector<std::uint8_t> fixtureScreen(int screenIndex) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0);
    const std::string words = kWords;
    // Lettering: eight lines of 8 x 8 glyphs, one blank pixel row between.
    for (int line = 0; line < kTextRows / 12; ++line) {
        for (int column = 0; column < kScreenWidth / 8; ++column) {
            const auto code = static_cast<std::uint8_t>(
                words[static_cast<std::size_t>(screenIndex * 7 + line * 80 + column) %
                      words.size()]);
            const Glyph& glyph = glyphFor(code);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if ((glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0) {
                        pixels[static_cast<std::size_t>((line * 12 + y) * kScreenWidth +
                                                        column * 8 + x)] = 1;
                    }
                }
            }
        }
    }
    // Halftone: an ordered dither of a gradient that drifts from screen to screen.
    for (int y = kTextRows; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int level = ((x + screenIndex * 13) % kScreenWidth) * 16 / kScreenWidth;
            if (level > kBayer[static_cast<std::size_t>(y & 3)][static_cast<std::size_t>(x & 3)]) {
                pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = 1;
            }
        }
    }
    // Column 0 of every band carries the mark that a band change draws there.
    for (int bandTop = 0; bandTop < kScreenHeight; bandTop += kBand) {
        for (int row = 0; row < kBand; ++row) {
            const bool mark = (kSelectorPattern >> (kBand - 1 - row) & 1) != 0;
            pixels[static_cast<std::size_t>((bandTop + row) * kScreenWidth)] = mark ? 1 : 0;
        }
    }
    return pixels;
}

void appendFaxScreen(std::string& out, const std::vector<std::uint8_t>& pixels, bool firstOfFile) {
    for (int band = 0; band < kScreenHeight / kBand; ++band) {
        const bool opened = !(firstOfFile && band == 0);
        int firstColumn = 0;
        if (opened) {
            out += "Kc0000";
            firstColumn = 1;
        }
        for (int x = firstColumn; x <= kScreenWidth; ++x) {
            int pattern = 0;
            for (int row = 0; row < kBand && x < kScreenWidth; ++row) {
                if (pixels[static_cast<std::size_t>((band * kBand + row) * kScreenWidth + x)] !=
                    0) {
                    pattern |= 1 << (kBand - 1 - row);
                }
            }
            out += static_cast<char>(fax::codeForPattern(static_cast<std::uint8_t>(pattern)));
        }
        out += "\r\n";
    }
}

// Sixel bit 0 is the top row of a band of six.
void appendSixelScreen(std::string& out, const std::vector<std::uint8_t>& pixels) {
    for (int band = 0; band < kScreenHeight / kBand; ++band) {
        out += "#1";
        int run = 0;
        char previous = 0;
        auto flush = [&] {
            if (run > 3) {
                out += '!' + std::to_string(run) + previous;
            } else {
                out.append(static_cast<std::size_t>(run), previous);
            }
        };
        for (int x = 0; x < kScreenWidth; ++x) {
            int bits = 0;
            for (int row = 0; row < kBand; ++row) {
                if (pixels[static_cast<std::size_t>((band * kBand + row) * kScreenWidth + x)] !=
                    0) {
                    bits |= 1 << row;
                }
            }
            const char sixel = static_cast<char>(63 + bits);
            if (run > 0 && sixel != previous) {
                flush();
                run = 0;
            }
            previous = sixel;
            ++run;
        }
        flush();
        out += '-';
    }
}

std::string sixelHeader(int width, int height) {
    return "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height) +
           "#0;2;0;0;0#1;2;100;100;100";
}

std::string sixelTrailer() { return "\x1b\\"; }

}  // namespace vyne::bench
