// The page as DEC sixel images. Each update is one opaque image over exactly
// the cells it changes, placed by moving the cursor to its first cell:
// every pixel of it is painted, so a terminal that paints what an image
// leaves unset (black, or whatever it likes) loses nothing around it.
//
// Keeping the screen still: with sixel scrolling on (the default), an image
// starts at the cursor, and xterm scrolls the screen as soon as a graphics
// new line ("-") follows a band that drew on the bottom text row. The
// caller never draws an image on row 25 (the prompt line is text there), so
// no image comes near the bottom row.
//
// Bands are six pixel rows and a terminal may paint the whole of the last
// band; so an image covers a number of text rows whose pixel height is a
// multiple of six, taking rows of the page below (or above) the rect with
// it, drawn as they are.
//
// Each band is painted in passes, one a colour: the colour whose own pass
// would be longest as a single run over the whole band, then each other
// colour over it, so a band costs about a character a column whatever its
// pattern. Two colours (registers 0 and 1) where the cells are whole; where
// they are smaller, grey registers for the levels between.
#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal/page_scaling.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_sequences.h"
#include "model/screen_model.h"

namespace vyne::host {

namespace {

// P2=1: pixels the image does not paint keep what the screen had (there
// are none: every pixel is painted).
constexpr int kAspect = 0;
constexpr int kKeepUnpainted = 1;
constexpr int kGrid = 0;
constexpr char kSixelFinal = 'q';
constexpr char kRasterAttributes = '"';
constexpr char kNextBand = '-';
constexpr char kBandStart = '$';
constexpr char kRepeat = '!';
constexpr char kSelect = '#';
constexpr char kEmpty = '?';
constexpr int kBandHeight = 6;
// Below this a run costs no more written out than as a repeat.
constexpr int kShortestRepeat = 4;
constexpr int kPercent = 100;

// The colour register for each ink level: 0 black and 1 white as in a
// two-colour image, the greys after them.
constexpr char registerFor(int level) {
    if (level == 0) {
        return '0';
    }
    if (level == kFullInk) {
        return '1';
    }
    return static_cast<char>('1' + level);
}

std::string palette(bool greys) {
    std::string out;
    for (int level = 0; level <= kFullInk; ++level) {
        if (!greys && level != 0 && level != kFullInk) {
            continue;
        }
        const int percent = level * kPercent / kFullInk;
        out += kSelect;
        out += registerFor(level);
        out += ";2;" + std::to_string(percent) + ';' + std::to_string(percent) + ';' +
               std::to_string(percent);
    }
    return out;
}

void appendNumber(std::string& out, int value) {
    char digits[12];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, written);
}

void appendRun(std::string& out, char sixel, int count) {
    if (count >= kShortestRepeat) {
        out += kRepeat;
        appendNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

char sixelChar(unsigned bits) { return static_cast<char>(kEmpty + bits); }

int digitCount(int count) {
    int digits = 1;
    for (; count >= 10; count /= 10) {
        ++digits;
    }
    return digits;
}

// Calls emit(sixel bits, count) for each run of equal sixels, the empty
// tail left out.
template <typename Emit>
void forEachRun(const std::vector<std::uint8_t>& sixels, Emit emit) {
    std::size_t end = sixels.size();
    while (end > 0 && sixels[end - 1] == 0) {
        --end;
    }
    std::size_t x = 0;
    while (x < end) {
        std::size_t run = x + 1;
        while (run < end && sixels[run] == sixels[x]) {
            ++run;
        }
        emit(sixels[x], static_cast<int>(run - x));
        x = run;
    }
}

std::size_t passLength(const std::vector<std::uint8_t>& sixels) {
    std::size_t length = 0;
    forEachRun(sixels, [&length](unsigned /*bits*/, int count) {
        length +=
            static_cast<std::size_t>(count >= kShortestRepeat ? 2 + digitCount(count) : count);
    });
    return length;
}

// The rows an image over rect takes: the rect's rows (none below the last
// page row an image may reach), grown to a pixel height that is a multiple
// of the band height, downwards first.
CellRect bandAligned(CellRect rect, int cellHeight, int lastRow) {
    rect.lastRow = std::min(rect.lastRow, lastRow);
    const int rowsPerBandStep = kBandHeight / std::gcd(cellHeight, kBandHeight);
    while ((rect.lastRow - rect.firstRow + 1) % rowsPerBandStep != 0) {
        if (rect.lastRow < lastRow) {
            ++rect.lastRow;
        } else {
            --rect.firstRow;
        }
    }
    return rect;
}

class SixelEncoder {
public:
    SixelEncoder(const GraphicsPage& page, CellRect rect, CellPixels cell)
        : scaled_(page, rect, cell), levelBits_(kInkLevels) {}

    std::string encode() {
        if (scaled_.empty()) {
            return {};
        }
        // Written straight into the output, which the image's bands make long.
        std::string out = moveTo(scaled_.rect().firstRow, scaled_.rect().firstColumn);
        out += dcsStart({kAspect, kKeepUnpainted, kGrid}, kSixelFinal);
        out += kRasterAttributes;
        out += "1;1;";
        appendNumber(out, scaled_.width());
        out += ';';
        appendNumber(out, scaled_.height());
        out += palette(scaled_.hasGreys());
        const int bands = (scaled_.height() + kBandHeight - 1) / kBandHeight;
        for (int band = 0; band < bands; ++band) {
            if (band > 0) {
                out += kNextBand;
            }
            appendBand(out, band);
        }
        out += kStringTerminator;
        return out;
    }

private:
    void appendBand(std::string& out, int band) {
        const auto width = static_cast<std::size_t>(scaled_.width());
        for (std::vector<std::uint8_t>& bits : levelBits_) {
            bits.assign(width, 0);
        }
        const int bandTop = band * kBandHeight;
        const int end = std::min(bandTop + kBandHeight, scaled_.height());
        unsigned mask = 0;
        for (int y = bandTop; y < end; ++y) {
            const unsigned bit = 1U << (y - bandTop);
            mask |= bit;
            const std::uint8_t* levels = scaled_.row(y);
            for (std::size_t x = 0; x < width; ++x) {
                levelBits_[levels[x]][x] =
                    static_cast<std::uint8_t>(levelBits_[levels[x]][x] | bit);
            }
        }
        // The colour whose own pass would be longest goes under the others.
        std::array<std::size_t, kInkLevels> lengths{};
        for (int level = 0; level < kInkLevels; ++level) {
            lengths[static_cast<std::size_t>(level)] =
                passLength(levelBits_[static_cast<std::size_t>(level)]);
        }
        const int base =
            static_cast<int>(std::max_element(lengths.begin(), lengths.end()) - lengths.begin());
        out += kSelect;
        out += registerFor(base);
        appendRun(out, sixelChar(mask), scaled_.width());
        for (int level = 0; level < kInkLevels; ++level) {
            if (level == base || lengths[static_cast<std::size_t>(level)] == 0) {
                continue;
            }
            out += kBandStart;
            out += kSelect;
            out += registerFor(level);
            forEachRun(
                levelBits_[static_cast<std::size_t>(level)],
                [&out](unsigned bits, int count) { appendRun(out, sixelChar(bits), count); });
        }
    }

    ScaledRect scaled_;
    std::vector<std::vector<std::uint8_t>> levelBits_;
};

class SixelProtocol : public PixelProtocol {
public:
    explicit SixelProtocol(std::optional<ImageSize> largest) : largest_(largest) {}

    std::string_view name() const override { return "sixel"; }
    bool coversCursor() const override { return true; }
    bool drawsWholePage(CellPixels cell) const override {
        const CellPixels fit = fitted(cell);
        return fit.width != cell.width || fit.height != cell.height;
    }
    std::string draw(const GraphicsPage& page, CellRect rect, CellPixels cell) override {
        const CellPixels fit = fitted(cell);
        return SixelEncoder(page, bandAligned(rect, fit.height, kLastImageRow), fit).encode();
    }

private:
    // Where the page would be larger than the largest image, the cells as
    // large as fit with the proportions of the terminal's own.
    CellPixels fitted(CellPixels cell) const {
        if (!largest_) {
            return cell;
        }
        const int pageWidth = cell.width * ScreenModel::kColumns;
        const int pageHeight = cell.height * ScreenModel::kRows;
        if (pageWidth <= largest_->width && pageHeight <= largest_->height) {
            return cell;
        }
        // The smaller of the two ratios largest / page, as a fraction.
        const bool widthLimits = static_cast<long>(largest_->width) * pageHeight <=
                                 static_cast<long>(largest_->height) * pageWidth;
        const int over = widthLimits ? largest_->width : largest_->height;
        const int under = widthLimits ? pageWidth : pageHeight;
        return CellPixels{std::max(1, cell.width * over / under),
                          std::max(1, cell.height * over / under)};
    }

    std::optional<ImageSize> largest_;
};

}  // namespace

std::unique_ptr<PixelProtocol> makeSixelProtocol(std::optional<ImageSize> largest) {
    return std::make_unique<SixelProtocol>(largest);
}

}  // namespace vyne::host
