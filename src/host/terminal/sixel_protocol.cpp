// The page as DEC sixel images in two colour registers. Each band of six
// pixel rows is painted in two passes: one colour as a single run over the
// whole band, then the other colour over it, whichever order is shorter, so
// a band costs about a character a column whatever its pattern.
//
// Keeping the screen still. With sixel scrolling on, an image starts at the
// cursor and scrolls the screen when it reaches the bottom row; xterm scrolls
// as soon as a graphics new line ("-") follows a band that drew on the bottom
// text row, and with scrolling off it drops the rest of the image there
// instead. Making every image stop above the bottom row would leave the
// prompt row unreadable, so the bytes
//  - turn sixel scrolling off (DECSDM) around the images: they are drawn from
//    the top-left corner of the screen and never move the cursor or scroll;
//  - put the cursor on the home position first, so that a terminal that does
//    not know DECSDM puts the images at the same place;
//  - place the rect inside the image by leaving the bands above it and the
//    columns left of it empty, transparent (P2=1) so the screen keeps them;
//  - end an image after each band that reaches the page's last text row,
//    starting the next one from the top again, so no "-" ever follows one.
// That is exact in xterm whether the page's last row is the terminal's last
// or not. A terminal that knows neither DECSDM nor xterm's rule, and moves
// the cursor below an image, can still scroll when the last row is drawn.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/terminal/page_scaling.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_sequences.h"
#include "model/screen_model.h"

namespace vyne::host {

namespace {

constexpr std::string_view kScrollingOff = "\x1b[?80h";
constexpr std::string_view kScrollingOn = "\x1b[?80l";
constexpr std::string_view kHome = "\x1b[H";
// P2=1: pixels the image does not paint keep what the screen had. Square
// pixels, register 0 black, register 1 white.
constexpr std::string_view kImageStart = "\x1bP0;1;0q\"1;1#0;2;0;0;0#1;2;100;100;100";
constexpr char kNextBand = '-';
constexpr char kBandStart = '$';
constexpr char kRepeat = '!';
constexpr char kSelect = '#';
constexpr char kBackground = '0';
constexpr char kForeground = '1';
constexpr char kEmpty = '?';
constexpr int kBandHeight = 6;
// Below this a run costs no more written out than as a repeat.
constexpr int kShortestRepeat = 4;

void appendRun(std::string& out, char sixel, int count) {
    if (count >= kShortestRepeat) {
        char digits[12];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), count).ptr;
        out += kRepeat;
        out.append(digits, written);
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

// One pass of a band: the colour, the empty columns up to the rect, then the
// sixels with runs folded and the empty tail left out.
void appendPass(std::string& out, char colour, int left, const std::vector<std::uint8_t>& sixels) {
    out += kSelect;
    out += colour;
    appendRun(out, kEmpty, left);
    forEachRun(sixels,
               [&out](unsigned bits, int count) { appendRun(out, sixelChar(bits), count); });
}

class SixelEncoder {
public:
    SixelEncoder(const GraphicsPage& page, CellRect rect, CellPixels cell)
        : scaled_(page, rect, cell) {}

    std::string encode() {
        if (scaled_.empty()) {
            return {};
        }
        const int top = scaled_.top();
        const int firstBand = top / kBandHeight;
        const int lastBand = (top + scaled_.height() - 1) / kBandHeight;
        const int lastRowTop = (ScreenModel::kRows - 1) * scaled_.cellHeight();
        out_ += kScrollingOff;
        out_ += kHome;
        openImage(firstBand);
        for (int band = firstBand; band <= lastBand; ++band) {
            if (band > firstBand) {
                const bool previousReachedLastRow =
                    (band - 1) * kBandHeight + kBandHeight > lastRowTop;
                if (previousReachedLastRow) {
                    out_ += kStringTerminator;
                    openImage(band);
                } else {
                    out_ += kNextBand;
                }
            }
            appendBand(band);
        }
        out_ += kStringTerminator;
        out_ += kScrollingOn;
        return std::move(out_);
    }

private:
    void openImage(int firstBand) {
        out_ += kImageStart;
        out_.append(static_cast<std::size_t>(firstBand), kNextBand);
    }

    void appendBand(int band) {
        const int width = scaled_.width();
        const int bandTop = band * kBandHeight;
        const int first = std::max(bandTop, scaled_.top());
        const int end = std::min(bandTop + kBandHeight, scaled_.top() + scaled_.height());
        foreground_.assign(static_cast<std::size_t>(width), 0);
        unsigned mask = 0;
        for (int y = first; y < end; ++y) {
            const int shift = y - bandTop;
            mask |= 1U << shift;
            const std::uint8_t* pixels = scaled_.row(y - scaled_.top());
            std::uint8_t* sixels = foreground_.data();
            for (int x = 0; x < width; ++x) {
                sixels[x] = static_cast<std::uint8_t>(sixels[x] | pixels[x] << shift);
            }
        }
        background_.resize(foreground_.size());
        std::transform(
            foreground_.begin(), foreground_.end(), background_.begin(),
            [mask](std::uint8_t bits) { return static_cast<std::uint8_t>(mask & ~bits); });

        // Either colour can be the run under the other; the shorter wins.
        const bool whiteFirst = passLength(background_) < passLength(foreground_);
        out_ += kSelect;
        out_ += whiteFirst ? kForeground : kBackground;
        appendRun(out_, kEmpty, scaled_.left());
        appendRun(out_, sixelChar(mask), width);
        const std::vector<std::uint8_t>& over = whiteFirst ? background_ : foreground_;
        if (std::any_of(over.begin(), over.end(), [](std::uint8_t bits) { return bits != 0; })) {
            out_ += kBandStart;
            appendPass(out_, whiteFirst ? kBackground : kForeground, scaled_.left(), over);
        }
    }

    ScaledRect scaled_;
    std::string out_;
    std::vector<std::uint8_t> foreground_;
    std::vector<std::uint8_t> background_;
};

class SixelProtocol : public PixelProtocol {
public:
    explicit SixelProtocol(std::optional<ImageSize> largest) : largest_(largest) {}

    std::string_view name() const override { return "sixel"; }
    std::string_view modesOff() const override { return kScrollingOn; }
    std::string draw(const GraphicsPage& page, CellRect rect, CellPixels cell) override {
        return SixelEncoder(page, rect, fitted(cell)).encode();
    }

private:
    CellPixels fitted(CellPixels cell) const {
        if (!largest_) {
            return cell;
        }
        cell.width = std::clamp(largest_->width / ScreenModel::kColumns, 1, cell.width);
        cell.height = std::clamp(largest_->height / ScreenModel::kRows, 1, cell.height);
        return cell;
    }

    std::optional<ImageSize> largest_;
};

}  // namespace

std::unique_ptr<PixelProtocol> makeSixelProtocol(std::optional<ImageSize> largest) {
    return std::make_unique<SixelProtocol>(largest);
}

}  // namespace vyne::host
