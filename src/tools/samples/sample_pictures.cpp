// Draws the pictures of the sample fax files as PBM files, one per sample,
// named as the sample is (CHART.PBM becomes CHART.DAT).

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/tool_main.h"
#include "tools/output/output_file.h"
#include "tools/samples/picture_canvas.h"
#include "tools/write/pbm_writer.h"
#include "tools/write/screen_image.h"

namespace vyne::tools {

namespace {

constexpr const char* kProgram = "vyne-sample-pictures";
constexpr std::string_view kPictureEnding = ".PBM";
constexpr int kWidth = kScreenWidth;
constexpr int kFullLevel = 64;
constexpr int kLine = 10;  // text line pitch at scale 1
constexpr int kGlyph = 8;

// A test chart of one screen: lettering, every column pattern, grey steps,
// checkerboards and a fan of lines.
PictureCanvas drawChart() {
    PictureCanvas canvas(kWidth, kScreenRows);
    canvas.frame(4, 2, 632, 188, 2);
    canvas.text(16, 10, "TEST CHART", 3);
    canvas.text(16, 38, "ONE SCREEN, 640 x 192");

    // Each pattern four columns wide, on two bands: the pattern, then its
    // opposite below it.
    constexpr int kPatternsTop = 54;
    constexpr int kPatternCount = 64;
    constexpr int kBandRows = 6;
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        for (int bit = 0; bit < kBandRows; ++bit) {
            const int row = kBandRows - 1 - bit;
            const bool set = ((pattern >> bit) & 1) != 0;
            const int x = 16 + 4 * pattern;
            if (set) {
                canvas.fill(x, kPatternsTop + row, 4, 1);
            } else {
                canvas.fill(x, kPatternsTop + kBandRows + row, 4, 1);
            }
        }
    }
    for (const int pattern : {0, 16, 32, 48, 63}) {
        canvas.text(16 + 4 * pattern, 70, std::to_string(pattern));
    }
    canvas.text(16, 82, "COLUMN PATTERNS 0 TO 63");

    constexpr int kSteps = 9;
    for (int step = 0; step < kSteps; ++step) {
        const int left = 300 + 36 * step;
        for (int y = 10; y < 50; ++y) {
            for (int x = left; x < left + 32; ++x) {
                canvas.dither(x, y, step * kFullLevel / (kSteps - 1));
            }
        }
        canvas.frame(left, 10, 32, 40, 1);
        canvas.text(left, 54, std::to_string(step * 100 / (kSteps - 1)));
    }

    constexpr int kBoardSize = 48;
    int left = 16;
    for (const int cell : {1, 2, 4}) {
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                if (((x / cell) + (y / cell)) % 2 == 0) {
                    canvas.set(left + x, 96 + y);
                }
            }
        }
        canvas.text(left, 148, std::to_string(cell));
        left += kBoardSize + 8;
    }

    for (int x = 320; x <= 628; x += 8) {
        canvas.line(320, 184, x, 72);
    }

    constexpr int kFirstPrintable = 32;
    constexpr int kLastPrintable = 126;
    constexpr int kPerRow = 32;
    std::string row;
    int y = 158;
    for (int code = kFirstPrintable; code <= kLastPrintable; ++code) {
        row += static_cast<char>(code);
        if (row.size() == kPerRow || code == kLastPrintable) {
            canvas.text(16, y, row);
            row.clear();
            y += kLine;
        }
    }
    return canvas;
}

// Breaks text into lines of at most width characters at the blanks.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
        at = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// A letter on a page of letter proportions, several screens long.
PictureCanvas drawLetter() {
    constexpr int kHeight = 828;
    constexpr int kMargin = 40;
    constexpr std::size_t kColumns = 70;
    constexpr int kPitch = 12;
    PictureCanvas canvas(kWidth, kHeight);
    canvas.text(kMargin, 24, "THE SAMPLE WORKS", 3);
    canvas.fill(kMargin, 54, kWidth - 2 * kMargin, 2);
    canvas.text(kMargin, 62, "12 Example Road, Sampleton");
    canvas.text(kMargin, 62 + kPitch, "Telephone 0000 000000");
    canvas.text(464, 110, "1st of March");
    int y = 130;
    for (const char* line : {"The Reader", "Fax Department", "Anytown"}) {
        canvas.text(kMargin, y, line);
        y += kPitch;
    }
    y += 2 * kPitch;
    canvas.text(kMargin, y, "Dear Reader,");
    y += 2 * kPitch;
    constexpr std::array<std::string_view, 5> kParagraphs{{
        "This letter was drawn by the sample generator and written as a fax data "
        "file by vyne-encode. It is longer than one screen, so the viewer shows it "
        "in parts: after every 32 bands of six rows it waits for a key, with the "
        "number of the screen on the bottom line.",
        "The lettering uses the same 8 x 8 font as the viewer's own text. Every "
        "character of the data file stands for one column of six pixels, and the "
        "characters K and c with four more after them begin the next band.",
        "Formats 2 and 3 draw only every other column, so the letter comes out "
        "half as wide in them. Format 1 draws it as it was written.",
        "Should anything look amiss, compare the screens with the pictures that "
        "vyne-render writes for the same file: they show what the viewer shows.",
        "Enclosed: one test chart, one halftone page, one page for the thin formats.",
    }};
    for (const std::string_view paragraph : kParagraphs) {
        for (const std::string& line : wrap(paragraph, kColumns)) {
            canvas.text(kMargin, y, line);
            y += kPitch;
        }
        y += kPitch;
    }
    y += kPitch;
    canvas.text(kMargin, y, "Yours faithfully,");
    y += 3 * kPitch;
    // A signature: a looping stroke.
    constexpr std::array<std::array<int, 2>, 9> kStroke{{
        {0, 20},
        {14, 0},
        {22, 24},
        {34, 4},
        {44, 22},
        {60, 2},
        {70, 20},
        {96, 12},
        {130, 16},
    }};
    for (std::size_t i = 1; i < kStroke.size(); ++i) {
        canvas.line(kMargin + kStroke[i - 1][0], y + kStroke[i - 1][1], kMargin + kStroke[i][0],
                    y + kStroke[i][1]);
    }
    y += 3 * kPitch;
    canvas.text(kMargin, y, "for The Sample Works");
    const std::string_view footer = "Page 1 of 1";
    canvas.text((kWidth - static_cast<int>(footer.size()) * kGlyph) / 2, kHeight - 28, footer);
    return canvas;
}

// Greys drawn by ordered dither over two screens: ramps, a shaded ball and
// a ring plate.
PictureCanvas drawHalftone() {
    constexpr int kHeight = 2 * kScreenRows;
    PictureCanvas canvas(kWidth, kHeight);
    canvas.text(16, 8, "HALFTONE", 2);
    for (int y = 32; y < 80; ++y) {
        for (int x = 16; x < 624; ++x) {
            canvas.dither(x, y, (x - 16) * kFullLevel / 607);
        }
    }
    for (int y = 96; y < 372; ++y) {
        for (int x = 16; x < 64; ++x) {
            canvas.dither(x, y, (y - 96) * kFullLevel / 275);
        }
    }
    // Darker with the distance from the highlight, up and left of the centre.
    constexpr int kBallX = 224;
    constexpr int kBallY = 234;
    constexpr int kBallRadius = 130;
    constexpr int kHighlightX = kBallX - kBallRadius / 3;
    constexpr int kHighlightY = kBallY - kBallRadius / 3;
    constexpr int kShadeReach = kBallRadius * 14 / 10;
    for (int y = kBallY - kBallRadius; y <= kBallY + kBallRadius; ++y) {
        for (int x = kBallX - kBallRadius; x <= kBallX + kBallRadius; ++x) {
            const int dx = x - kBallX;
            const int dy = y - kBallY;
            if (dx * dx + dy * dy > kBallRadius * kBallRadius) {
                continue;
            }
            const int hx = x - kHighlightX;
            const int hy = y - kHighlightY;
            const int level = (hx * hx + hy * hy) * kFullLevel / (kShadeReach * kShadeReach);
            canvas.dither(x, y, std::min(level, kFullLevel));
        }
    }
    constexpr int kPlateX = 500;
    constexpr int kPlateY = 234;
    constexpr int kPlateRadius = 110;
    constexpr int kRingScale = 96;
    for (int y = kPlateY - kPlateRadius; y <= kPlateY + kPlateRadius; ++y) {
        for (int x = kPlateX - kPlateRadius; x <= kPlateX + kPlateRadius; ++x) {
            const int distance = (x - kPlateX) * (x - kPlateX) + (y - kPlateY) * (y - kPlateY);
            if (distance <= kPlateRadius * kPlateRadius && (distance / kRingScale) % 2 == 0) {
                canvas.set(x, y);
            }
        }
    }
    return canvas;
}

// One half of the thin-format picture, 320 columns wide.
PictureCanvas drawThinHalf(char format, std::string_view columns, bool boxes) {
    PictureCanvas half(kWidth / 2, kScreenRows);
    half.frame(4, 4, 312, 184, 2);
    half.text(20, 40, std::string(1, format), 8);
    half.text(100, 48, std::string("FORMAT ") + format, 3);
    half.text(100, 84, columns, 2);
    for (int i = 0; i < 6; ++i) {
        const int x = 24 + 48 * i;
        if (boxes) {
            half.frame(x, 130, 36, 36, 3);
        } else {
            half.line(x, 166, x + 36, 130);
            half.line(x, 130, x + 36, 166);
        }
    }
    return half;
}

// Two pictures in one: the even columns make the one that format 2 shows,
// the odd columns the one that format 3 shows.
PictureCanvas drawThin() {
    const PictureCanvas even = drawThinHalf('2', "EVEN COLUMNS", true);
    const PictureCanvas odd = drawThinHalf('3', "ODD COLUMNS", false);
    PictureCanvas canvas(kWidth, kScreenRows);
    for (int y = 0; y < kScreenRows; ++y) {
        for (int x = 0; x < even.width(); ++x) {
            if (even.ink(x, y)) {
                canvas.set(2 * x, y);
            }
            if (odd.ink(x, y)) {
                canvas.set(2 * x + 1, y);
            }
        }
    }
    return canvas;
}

struct Sample {
    std::string_view name;
    std::function<PictureCanvas()> draw;
};

const std::array<Sample, 4> kSamples{{
    {"CHART", drawChart},
    {"LETTER", drawLetter},
    {"HALFTONE", drawHalftone},
    {"THIN", drawThin},
}};

void writePicture(const PictureCanvas& canvas, const std::string& name) {
    OutputFile file(name);
    PbmWriter writer(file, static_cast<std::uint32_t>(canvas.width()),
                     static_cast<std::uint64_t>(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y) {
        writer.writeRow(canvas.row(y));
    }
    writer.finish();
    file.commit();
}

}  // namespace

}  // namespace vyne::tools

int main(int argc, char** argv) {
    using namespace vyne::tools;
    return runTool(kProgram, [&] {
        if (argc == 2 && std::string_view(argv[1]) == "--help") {
            std::printf("Usage: %s DIRECTORY\nDraws the pictures of the sample fax files.\n",
                        kProgram);
            return ExitStatus::Success;
        }
        if (argc != 2) {
            throw UsageError("expected the directory to write the pictures into");
        }
        const std::string directory = argv[1];
        for (const Sample& sample : kSamples) {
            writePicture(sample.draw(),
                         directory + "/" + std::string(sample.name) + std::string(kPictureEnding));
        }
        return ExitStatus::Success;
    });
}
