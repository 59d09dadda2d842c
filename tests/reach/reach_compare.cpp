// Judges screenshots of the viewer in a real terminal emulator or its window.
//
//   reach_compare page SHOT.ppm PAGE.pbm CELLxCELL [X,Y [LIMITxLIMIT]]
//       The page area (text rows 1 to 24) of the screenshot against one page
//       of `vyne-render --pages`, scaled the way the viewer scales it: along
//       an axis whose cells are 8 pixels or more, terminal pixel p shows
//       page pixel p * 8 / size (whole pixels, so the comparison is exact);
//       along an axis whose cells are smaller, it shows the share of ink of
//       the page pixels it covers (a grey, compared within kGreyTolerance).
//       Without X,Y the place of the page in the screenshot is searched for.
//       With a largest image size (xterm's maxGraphicSize) that the page at
//       these cells would pass, the cells are shrunk in proportion until it
//       fits, to whole pixels.
//   reach_compare symbols SHOT.ppm PAGE.pbm CELLxCELL [X,Y]
//       The same page drawn as characters: each cell's share of light
//       against the page cell's share of ink, as a mean error over the cells.
//   reach_compare origin SHOT.ppm
//       Where the terminal's cell 1,1 is and how large a cell is, from a
//       screenshot of one red blank at 1,1: prints X,Y WxH.
//   reach_compare text SHOT.ppm CELLxCELL X,Y
//       A text screen: the 80 x 25 cells show something, on pure black.
//   reach_compare cursor SHOT.ppm CELLxCELL X,Y ROW,COLUMN
//       The cursor shows in that cell (a block, a bar or an underline).
//   reach_compare shell SHOT.ppm CELLxCELL X,Y
//       The shell after the viewer ended, in the terminal's own colours: its
//       line on row 1, a prompt and a visible cursor on row 2 (cell 3, after
//       the prompt "$ ", standing out from the background), and rows 3 to 25
//       empty (no picture left behind).
//   reach_compare calibration
//       Prints the calibration screen: every character the viewer's text
//       uses, in its two colours, each cell apart from the others.
//   reach_compare read SHOT.ppm CALIBRATION.ppm|FONT.txt CELLxCELL X,Y EXPECTED
//       Reads the rows that EXPECTED lists (see readExpectation) cell by
//       cell: each must look like the character expected there, as the
//       same terminal drew it on its calibration screen, or, for the
//       window, as the viewer's font draws it scaled to the cell.
//
// Prints one line: the verdict word (exact, grey, close, text, shell, read
// or FAIL), the place found, and the figures; exits 0 unless FAIL.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPageCell = 8;
constexpr int kColumns = 80;
constexpr int kPageRows = 24;
constexpr int kScreenRows = 25;
constexpr int kPageWidth = kColumns * kPageCell;
constexpr int kPageHeight = kPageRows * kPageCell;
// A screen pixel is lit from this luminance up (0 to 255).
constexpr int kLitLevel = 128;
// A grey pixel may differ from its share of ink by this much (0 to 1): a
// reduction into five or more levels stays within it.
constexpr double kGreyTolerance = 0.2;
// ... and at most this share of the grey pixels may be further off (edges of
// strokes where terminals round a colour register differently).
constexpr double kGreyOutliers = 0.01;
// Symbols: the mean error of a cell's light against its page cell's ink.
constexpr double kSymbolTolerance = 0.12;
// A cell with the cursor has this share of its pixels lit at least.
constexpr double kCursorShare = 0.15;
// How far from the screenshot's top-left corner the page is looked for.
constexpr int kLargestOffset = 160;

struct Gray {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // luminance
    std::vector<std::uint32_t> rgb;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Page {
    std::vector<std::uint8_t> ink;  // 640 x 192, 1 for a set pixel
    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y * kPageWidth + x)] != 0; }
};

struct Cell {
    int width = 8;
    int height = 16;
};

struct Place {
    int x = 0;
    int y = 0;
};

[[noreturn]] void fail(const std::string& message) {
    std::cout << "FAIL " << message << '\n';
    std::exit(1);
}

std::string readHeaderToken(std::istream& in) {
    std::string token;
    while (token.empty()) {
        in >> std::ws;
        if (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            continue;
        }
        in >> token;
        if (!in) {
            fail("short picture header");
        }
    }
    return token;
}

Gray readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || readHeaderToken(in) != "P6") {
        fail(path + " is no binary PPM");
    }
    Gray gray;
    gray.width = std::stoi(readHeaderToken(in));
    gray.height = std::stoi(readHeaderToken(in));
    if (std::stoi(readHeaderToken(in)) != 255) {
        fail(path + ": not 8 bits a sample");
    }
    in.get();
    const auto count = static_cast<std::size_t>(gray.width * gray.height);
    std::vector<unsigned char> rgb(count * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in) {
        fail(path + " is cut short");
    }
    gray.pixels.resize(count);
    gray.rgb.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int r = rgb[i * 3];
        const int g = rgb[i * 3 + 1];
        const int b = rgb[i * 3 + 2];
        gray.pixels[i] = static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114) / 1000);
        gray.rgb[i] = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
    }
    return gray;
}

Page readPbm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || readHeaderToken(in) != "P4") {
        fail(path + " is no binary PBM");
    }
    const int width = std::stoi(readHeaderToken(in));
    const int height = std::stoi(readHeaderToken(in));
    if (width != kPageWidth || height != kPageHeight) {
        fail(path + " is not one 640 x 192 page");
    }
    in.get();
    std::vector<unsigned char> bits(static_cast<std::size_t>(width / 8 * height));
    in.read(reinterpret_cast<char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    if (!in) {
        fail(path + " is cut short");
    }
    Page page;
    page.ink.resize(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < page.ink.size(); ++i) {
        page.ink[i] = (bits[i / 8] >> (7 - i % 8)) & 1U;
    }
    return page;
}

Cell parseCell(const std::string& text) {
    Cell cell;
    if (std::sscanf(text.c_str(), "%dx%d", &cell.width, &cell.height) != 2 || cell.width < 1 ||
        cell.height < 1) {
        fail("cell size " + text + " is not WIDTHxHEIGHT");
    }
    return cell;
}

std::optional<Place> parsePlace(const std::string& text) {
    Place place;
    if (std::sscanf(text.c_str(), "%d,%d", &place.x, &place.y) != 2) {
        fail("place " + text + " is not X,Y");
    }
    return place;
}

// The page pixels [first, last) that terminal pixel `at` of a cell `size`
// pixels long covers, in page pixels within the cell, as fractions.
struct Span {
    double first;
    double last;
};

Span spanOf(int at, int size) {
    if (size >= kPageCell) {
        const int pixel = at * kPageCell / size;
        return {static_cast<double>(pixel), static_cast<double>(pixel + 1)};
    }
    return {static_cast<double>(at) * kPageCell / size,
            static_cast<double>(at + 1) * kPageCell / size};
}

// The page scaled to the terminal's cells, 0 to 1 a pixel.
struct Expected {
    int width = 0;
    int height = 0;
    bool whole = true;
    std::vector<float> value;
    float at(int x, int y) const { return value[static_cast<std::size_t>(y * width + x)]; }
};

Expected scalePage(const Page& page, Cell cell) {
    Expected expected;
    expected.width = kColumns * cell.width;
    expected.height = kPageRows * cell.height;
    expected.whole = cell.width >= kPageCell && cell.height >= kPageCell;
    expected.value.resize(static_cast<std::size_t>(expected.width * expected.height));
    for (int y = 0; y < expected.height; ++y) {
        const int cellTop = y / cell.height * kPageCell;
        const Span down = spanOf(y % cell.height, cell.height);
        for (int x = 0; x < expected.width; ++x) {
            const int cellLeft = x / cell.width * kPageCell;
            const Span across = spanOf(x % cell.width, cell.width);
            double ink = 0;
            double area = 0;
            for (int py = static_cast<int>(std::floor(down.first)); py < down.last; ++py) {
                const double h =
                    std::min<double>(py + 1, down.last) - std::max<double>(py, down.first);
                for (int px = static_cast<int>(std::floor(across.first)); px < across.last; ++px) {
                    const double w =
                        std::min<double>(px + 1, across.last) - std::max<double>(px, across.first);
                    area += w * h;
                    if (page.at(cellLeft + px, cellTop + py)) {
                        ink += w * h;
                    }
                }
            }
            expected.value[static_cast<std::size_t>(y * expected.width + x)] =
                static_cast<float>(ink / area);
        }
    }
    return expected;
}

double shown(const Gray& shot, int x, int y) { return shot.at(x, y) / 255.0; }

// The place where the expected picture fits the screenshot best: a sparse
// look at every place first, then every pixel around the best ones.
Place findPlace(const Gray& shot, const Expected& expected) {
    const int maxX = std::min(kLargestOffset, shot.width - expected.width);
    const int maxY = std::min(kLargestOffset, shot.height - expected.height);
    if (maxX < 0 || maxY < 0) {
        fail("the screenshot is smaller than the page");
    }
    auto cost = [&](int dx, int dy, int step) {
        double sum = 0;
        for (int y = 0; y < expected.height; y += step) {
            for (int x = 0; x < expected.width; x += step) {
                sum += std::abs(shown(shot, x + dx, y + dy) - expected.at(x, y));
            }
        }
        return sum;
    };
    constexpr int kSparse = 5;
    std::vector<std::pair<double, Place>> candidates;
    for (int dy = 0; dy <= maxY; ++dy) {
        for (int dx = 0; dx <= maxX; ++dx) {
            candidates.push_back({cost(dx, dy, kSparse), Place{dx, dy}});
        }
    }
    std::partial_sort(
        candidates.begin(), candidates.begin() + std::min<std::size_t>(8, candidates.size()),
        candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Place best;
    double bestCost = 1e300;
    for (std::size_t i = 0; i < std::min<std::size_t>(8, candidates.size()); ++i) {
        const Place around = candidates[i].second;
        for (int dy = std::max(0, around.y - 2); dy <= std::min(maxY, around.y + 2); ++dy) {
            for (int dx = std::max(0, around.x - 2); dx <= std::min(maxX, around.x + 2); ++dx) {
                const double c = cost(dx, dy, 1);
                if (c < bestCost) {
                    bestCost = c;
                    best = Place{dx, dy};
                }
            }
        }
    }
    return best;
}

std::string placeText(Place place) {
    return "at " + std::to_string(place.x) + "," + std::to_string(place.y);
}

int comparePage(const Gray& shot, const Page& page, Cell cell, std::optional<Place> given) {
    const Expected expected = scalePage(page, cell);
    const Place place = given ? *given : findPlace(shot, expected);
    if (place.x + expected.width > shot.width || place.y + expected.height > shot.height) {
        fail("the page does not fit the screenshot " + placeText(place));
    }
    long wrong = 0;
    const long total = static_cast<long>(expected.width) * expected.height;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const double want = expected.at(x, y);
            const double got = shown(shot, x + place.x, y + place.y);
            if (expected.whole) {
                wrong += (want >= 0.5) != (got * 255 >= kLitLevel) ? 1 : 0;
            } else {
                wrong += std::abs(want - got) > kGreyTolerance ? 1 : 0;
            }
        }
    }
    std::ostringstream figures;
    figures << placeText(place) << ", " << wrong << " of " << total << " pixels off";
    if (expected.whole) {
        if (wrong != 0) {
            fail(figures.str());
        }
        std::cout << "exact " << figures.str() << '\n';
        return 0;
    }
    figures << " (tolerance " << kGreyTolerance << ", at most " << kGreyOutliers * 100 << " % off)";
    if (static_cast<double>(wrong) > kGreyOutliers * static_cast<double>(total)) {
        fail(figures.str());
    }
    std::cout << "grey " << figures.str() << '\n';
    return 0;
}

// Mean luminance of terminal cell (row, column), both from 1, 0 to 1.
double cellLight(const Gray& shot, Place place, Cell cell, int row, int column) {
    double sum = 0;
    const int left = place.x + (column - 1) * cell.width;
    const int top = place.y + (row - 1) * cell.height;
    for (int y = top; y < top + cell.height; ++y) {
        for (int x = left; x < left + cell.width; ++x) {
            sum += shown(shot, x, y);
        }
    }
    return sum / (cell.width * cell.height);
}

double pageCellInk(const Page& page, int row, int column) {
    int ink = 0;
    for (int y = 0; y < kPageCell; ++y) {
        for (int x = 0; x < kPageCell; ++x) {
            ink += page.at((column - 1) * kPageCell + x, (row - 1) * kPageCell + y) ? 1 : 0;
        }
    }
    return ink / double(kPageCell * kPageCell);
}

void needsScreen(const Gray& shot, Place place, Cell cell, int rows) {
    if (place.x + kColumns * cell.width > shot.width ||
        place.y + rows * cell.height > shot.height) {
        fail("the cells do not fit the screenshot " + placeText(place));
    }
}

int compareSymbols(const Gray& shot, const Page& page, Cell cell, std::optional<Place> given) {
    const Place place = given ? *given : findPlace(shot, scalePage(page, cell));
    needsScreen(shot, place, cell, kPageRows);
    double error = 0;
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            error += std::abs(cellLight(shot, place, cell, row, column) -
                              pageCellInk(page, row, column));
        }
    }
    error /= kColumns * kPageRows;
    std::ostringstream figures;
    figures << placeText(place) << ", mean cell error " << error << " (at most " << kSymbolTolerance
            << ")";
    if (error > kSymbolTolerance) {
        fail(figures.str());
    }
    std::cout << "close " << figures.str() << '\n';
    return 0;
}

// A cell shows something when a tenth of its pixels are lit.
bool cellLit(const Gray& shot, Place place, Cell cell, int row, int column, double share = 0.1) {
    int lit = 0;
    const int left = place.x + (column - 1) * cell.width;
    const int top = place.y + (row - 1) * cell.height;
    for (int y = top; y < top + cell.height; ++y) {
        for (int x = left; x < left + cell.width; ++x) {
            lit += shot.at(x, y) >= kLitLevel / 2 ? 1 : 0;
        }
    }
    return lit >= share * cell.width * cell.height;
}

// The colour most pixels of the first rows of cells have.
std::uint32_t backgroundOf(const Gray& shot, Place place, Cell cell, int rows) {
    std::map<std::uint32_t, long> colours;
    for (int y = place.y; y < place.y + rows * cell.height; ++y) {
        for (int x = place.x; x < place.x + kColumns * cell.width; ++x) {
            ++colours[shot.rgb[static_cast<std::size_t>(y * shot.width + x)]];
        }
    }
    return std::max_element(colours.begin(), colours.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

int luminance(std::uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFFU) * 299 + ((rgb >> 8) & 0xFFU) * 587 +
                            (rgb & 0xFFU) * 114) /
           1000;
}

// A cell shows something on a background when that share of its pixels
// differs from the background's luminance by a quarter or more.
bool cellStandsOut(const Gray& shot, Place place, Cell cell, int row, int column, int background,
                   double share) {
    int differing = 0;
    const int left = place.x + (column - 1) * cell.width;
    const int top = place.y + (row - 1) * cell.height;
    for (int y = top; y < top + cell.height; ++y) {
        for (int x = left; x < left + cell.width; ++x) {
            differing += std::abs(shot.at(x, y) - background) >= kLitLevel / 2 ? 1 : 0;
        }
    }
    return differing >= share * cell.width * cell.height;
}

int checkText(const Gray& shot, Cell cell, Place place) {
    needsScreen(shot, place, cell, kScreenRows);
    const std::uint32_t background = backgroundOf(shot, place, cell, kScreenRows);
    int litCells = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            litCells += cellLit(shot, place, cell, row, column) ? 1 : 0;
        }
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", background);
    std::ostringstream figures;
    figures << placeText(place) << ", " << litCells << " cells lit, background #" << hex;
    if (litCells == 0 || background != 0) {
        fail("text " + figures.str());
    }
    std::cout << "text " << figures.str() << '\n';
    return 0;
}

// The shell in the terminal's own colours, whatever its background.
int checkShell(const Gray& shot, Cell cell, Place place) {
    needsScreen(shot, place, cell, kScreenRows);
    constexpr int kPromptRow = 2;
    constexpr int kCursorColumn = 3;  // after "$ "
    const int background = luminance(backgroundOf(shot, place, cell, kScreenRows));
    const auto shows = [&](int row, int column, double share) {
        return cellStandsOut(shot, place, cell, row, column, background, share);
    };
    // The cursor: a block, or at least a bar or underline.
    const bool cursor = shows(kPromptRow, kCursorColumn, kCursorShare);
    const bool prompt = shows(kPromptRow, 1, 0.1);
    const bool command = shows(1, 3, 0.1);
    int leftOver = 0;
    for (int row = kPromptRow + 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            leftOver += shows(row, column, 0.02) ? 1 : 0;
        }
    }
    std::ostringstream figures;
    figures << placeText(place) << ": command line " << (command ? "shown" : "missing")
            << ", prompt " << (prompt ? "shown" : "missing") << ", cursor "
            << (cursor ? "visible" : "not visible") << ", " << leftOver
            << " cells lit below the prompt";
    if (!cursor || !prompt || !command || leftOver != 0) {
        fail("shell " + figures.str());
    }
    std::cout << "shell " << figures.str() << '\n';
    return 0;
}

// The marker: the first solid red rectangle of a cell's size.
int findOrigin(const Gray& shot) {
    constexpr int kLargestCell = 64;
    // Red, where the window's own frame or padding may be white or grey.
    const auto lit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) {
            return false;
        }
        const std::uint32_t rgb = shot.rgb[static_cast<std::size_t>(y * shot.width + x)];
        return (rgb >> 16) >= 0xA0U && ((rgb >> 8) & 0xFFU) <= 0x50U && (rgb & 0xFFU) <= 0x50U;
    };
    const int limit = std::min(kLargestOffset * 2, std::min(shot.width, shot.height));
    for (int y = 0; y < limit; ++y) {
        for (int x = 0; x < limit; ++x) {
            if (!lit(x, y) || lit(x - 1, y) || lit(x, y - 1)) {
                continue;
            }
            int width = 1;
            while (width <= kLargestCell && lit(x + width, y)) {
                ++width;
            }
            int height = 1;
            while (height <= kLargestCell && lit(x, y + height)) {
                ++height;
            }
            if (width < 3 || height < 3 || width > kLargestCell || height > kLargestCell) {
                continue;
            }
            bool solid = true;
            for (int dy = 0; dy < height && solid; ++dy) {
                for (int dx = 0; dx < width && solid; ++dx) {
                    solid = lit(x + dx, y + dy);
                }
                solid = solid && !lit(x + width, y + dy);
            }
            for (int dx = 0; dx < width && solid; ++dx) {
                solid = !lit(x + dx, y + height);
            }
            if (solid) {
                std::cout << x << ',' << y << ' ' << width << 'x' << height << '\n';
                return 0;
            }
        }
    }
    fail("no marker cell near the top-left corner");
}

// ---------------------------------------------------------------------------
// Reading text: each cell against the same terminal's own rendering of the
// character expected there (a calibration screen it showed), or, in the
// window, against the glyph of the viewer's font scaled to the cell.

// The characters of the calibration screen: printable ASCII and the
// banner's box characters, in each of the viewer's two colours; the blank
// is read from an empty cell.
const std::u32string kCalibrated =
    U"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    U"abcdefghijklmnopqrstuvwxyz{|}~\u2554\u2550\u2557\u2551\u255a\u255d";

enum class Style { Text, Graphics };

struct StyleInfo {
    Style style;
    std::string_view name;
    std::string_view colours;  // as the viewer sets them
    int firstRow;              // of the calibration screen
};

constexpr StyleInfo kStyles[] = {
    {Style::Text, "text", "\x1b[0;37;48;5;16m", 2},
    {Style::Graphics, "graphics", "\x1b[0;97;48;5;16m", 9},
};
// Every other column and every other row, so that no glyph touches another.
constexpr int kCalibratedPerRow = kColumns / 2;
constexpr int kBlankRow = 20;
constexpr int kBlankColumn = 40;
// A cell reads as its expected character while its mean difference from
// that character's rendering stays within kTextTolerance (0 to 1) and no
// other character's rendering is nearer by more than kTextMargin.
constexpr double kTextTolerance = 0.05;
constexpr double kTextMargin = 0.01;

Place calibratedCell(const StyleInfo& style, std::size_t index) {
    const int i = static_cast<int>(index);
    return {1 + 2 * (i % kCalibratedPerRow), style.firstRow + 2 * (i / kCalibratedPerRow)};
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string fromUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

// The bytes of the calibration screen: the screen cleared to the viewer's
// black, the cursor hidden, each character at its cell in each colour.
int printCalibration() {
    std::string out = "\x1b[?25l\x1b[0;37;48;5;16m\x1b[2J";
    for (const StyleInfo& style : kStyles) {
        for (std::size_t i = 0; i < kCalibrated.size(); ++i) {
            const Place at = calibratedCell(style, i);
            out += "\x1b[" + std::to_string(at.y) + ";" + std::to_string(at.x) + "H";
            out += style.colours;
            appendUtf8(out, kCalibrated[i]);
        }
    }
    std::cout << out << std::flush;
    return 0;
}

using CellPixels = std::vector<std::uint8_t>;

CellPixels cellPixels(const Gray& shot, Place place, Cell cell, int row, int column, bool binary) {
    CellPixels pixels;
    pixels.reserve(static_cast<std::size_t>(cell.width * cell.height));
    const int left = place.x + (column - 1) * cell.width;
    const int top = place.y + (row - 1) * cell.height;
    for (int y = top; y < top + cell.height; ++y) {
        for (int x = left; x < left + cell.width; ++x) {
            const int level = shot.at(x, y);
            pixels.push_back(binary ? (level >= kLitLevel ? 255 : 0)
                                    : static_cast<std::uint8_t>(level));
        }
    }
    return pixels;
}

double distance(const CellPixels& a, const CellPixels& b) {
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return static_cast<double>(sum) / (255.0 * static_cast<double>(a.size()));
}

// How each character looks in each style, in the cells being read.
struct Renderings {
    bool binary = false;  // the window: lit or not, exactly
    std::map<std::pair<Style, char32_t>, CellPixels> glyphs;
};

Renderings fromCalibration(const Gray& calibration, Place place, Cell cell) {
    needsScreen(calibration, place, cell, kScreenRows);
    Renderings renderings;
    for (const StyleInfo& style : kStyles) {
        renderings.glyphs[{style.style, U' '}] =
            cellPixels(calibration, place, cell, kBlankRow, kBlankColumn, false);
        for (std::size_t i = 0; i < kCalibrated.size(); ++i) {
            const Place at = calibratedCell(style, i);
            renderings.glyphs[{style.style, kCalibrated[i]}] =
                cellPixels(calibration, place, cell, at.y, at.x, false);
        }
    }
    return renderings;
}

// The viewer's font (one glyph a line: the code in hex, eight rows of hex
// bytes, then the character it shows), each glyph scaled to the cell by
// whole pixels, white on black.
Renderings fromFont(const std::string& path, Cell cell) {
    std::ifstream in(path);
    if (!in) {
        fail("cannot read the font " + path);
    }
    std::map<char32_t, std::array<unsigned, 8>> font;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        unsigned code = 0;
        std::array<unsigned, 8> rows{};
        fields >> std::hex >> code;
        for (unsigned& row : rows) {
            fields >> row;
        }
        std::string shown;
        fields >> shown;
        // Printable ASCII stands for itself; the others for the character
        // their comment shows, where that is one character outside ASCII.
        const std::u32string named = fromUtf8(shown);
        if (code >= 0x20 && code < 0x7F) {
            font[code] = rows;
        } else if (named.size() == 1 && named[0] >= 0x80) {
            font.emplace(named[0], rows);
        }
    }
    Renderings renderings;
    renderings.binary = true;
    std::u32string wanted = kCalibrated;
    wanted += U' ';
    for (const char32_t c : wanted) {
        const auto glyph = font.find(c);
        if (glyph == font.end()) {
            fail("the font has no glyph for " + toUtf8(std::u32string(1, c)));
        }
        CellPixels pixels;
        for (int y = 0; y < cell.height; ++y) {
            for (int x = 0; x < cell.width; ++x) {
                const unsigned bits = glyph->second[static_cast<std::size_t>(y * 8 / cell.height)];
                pixels.push_back((bits >> (7 - x * 8 / cell.width)) & 1U ? 255 : 0);
            }
        }
        for (const StyleInfo& style : kStyles) {
            renderings.glyphs[{style.style, c}] = pixels;
        }
    }
    return renderings;
}

// What a screenshot must show as text: whole rows in a colour, padded with
// blanks to 80 columns; cells left out (the cursor, pixels of the page).
//   row ROW text|graphics TEXT
//   skip ROW FIRST-COLUMN LAST-COLUMN
struct ExpectedRow {
    int row = 0;
    Style style = Style::Text;
    std::u32string text;
};

struct Expectation {
    std::vector<ExpectedRow> rows;
    std::set<std::pair<int, int>> skipped;
};

Expectation readExpectation(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        fail("cannot read " + path);
    }
    Expectation expectation;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "row") {
            ExpectedRow row;
            std::string style;
            fields >> row.row >> style;
            const auto known = std::find_if(std::begin(kStyles), std::end(kStyles),
                                            [&](const StyleInfo& s) { return s.name == style; });
            if (known == std::end(kStyles) || row.row < 1 || row.row > kScreenRows) {
                fail("bad line in " + path + ": " + line);
            }
            row.style = known->style;
            const std::size_t text = line.find(style) + style.size() + 1;
            row.text = fromUtf8(text < line.size() ? std::string_view(line).substr(text) : "");
            if (row.text.size() > kColumns) {
                fail("row longer than 80 columns in " + path);
            }
            row.text.resize(kColumns, U' ');
            expectation.rows.push_back(row);
        } else if (word == "skip") {
            int row = 0;
            int first = 0;
            int last = 0;
            fields >> row >> first >> last;
            for (int column = first; column <= last; ++column) {
                expectation.skipped.insert({row, column});
            }
        } else if (!word.empty()) {
            fail("bad line in " + path + ": " + line);
        }
    }
    return expectation;
}

std::string trimmed(std::u32string text) {
    while (!text.empty() && text.back() == U' ') {
        text.pop_back();
    }
    return toUtf8(text);
}

int readText(const Gray& shot, const Renderings& renderings, Cell cell, Place place,
             const Expectation& expectation) {
    needsScreen(shot, place, cell, kScreenRows);
    int cells = 0;
    double worst = 0;
    std::vector<std::string> wrongRows;
    // Characters the terminal draws as blanks (its font lacks them): read
    // as they are, but named.
    std::u32string unshown;
    for (const ExpectedRow& expected : expectation.rows) {
        std::u32string read(kColumns, U' ');
        std::u32string wanted = expected.text;
        int wrong = 0;
        for (int column = 1; column <= kColumns; ++column) {
            const std::size_t at = static_cast<std::size_t>(column - 1);
            if (expectation.skipped.count({expected.row, column}) != 0) {
                read[at] = wanted[at] = U'\u00b7';
                continue;
            }
            const CellPixels pixels =
                cellPixels(shot, place, cell, expected.row, column, renderings.binary);
            const auto rendering = renderings.glyphs.find({expected.style, wanted[at]});
            if (rendering == renderings.glyphs.end()) {
                fail("no rendering of " + toUtf8(wanted.substr(at, 1)) + " to read row " +
                     std::to_string(expected.row) + " by");
            }
            const double own = distance(pixels, rendering->second);
            if (wanted[at] != U' ' && unshown.find(wanted[at]) == std::u32string::npos &&
                distance(rendering->second, renderings.glyphs.at({expected.style, U' '})) <
                    kTextMargin) {
                unshown += wanted[at];
            }
            char32_t nearest = wanted[at];
            double nearestDistance = own;
            for (const auto& [key, glyph] : renderings.glyphs) {
                if (key.first != expected.style) {
                    continue;
                }
                const double d = distance(pixels, glyph);
                if (d < nearestDistance) {
                    nearestDistance = d;
                    nearest = key.second;
                }
            }
            const bool reads = own <= kTextTolerance && own <= nearestDistance + kTextMargin;
            read[at] = reads                   ? wanted[at]
                       : own <= kTextTolerance ? nearest
                       : nearest == wanted[at] ? U'?'
                                               : nearest;
            wrong += reads ? 0 : 1;
            worst = std::max(worst, own);
            ++cells;
        }
        if (wrong != 0) {
            wrongRows.push_back("row " + std::to_string(expected.row) + " reads \"" +
                                trimmed(read) + "\" for \"" + trimmed(wanted) + "\" (" +
                                std::to_string(wrong) + " cells off)");
        }
    }
    std::ostringstream figures;
    figures << placeText(place) << ", " << cells << " cells in " << expectation.rows.size()
            << " rows, worst difference " << worst << " (at most " << kTextTolerance << ")";
    if (!unshown.empty()) {
        figures << ", shown as blanks: " << toUtf8(unshown);
    }
    if (!wrongRows.empty()) {
        std::string message = "text " + figures.str();
        for (std::size_t i = 0; i < wrongRows.size() && i < 3; ++i) {
            message += "; " + wrongRows[i];
        }
        fail(message);
    }
    std::cout << "read " << figures.str() << '\n';
    return 0;
}

}  // namespace

// The cells of a page that must fit in limit: in proportion to the
// terminal's, the page's larger overshoot decides.
Cell fittedCell(Cell cell, const std::string& limitText) {
    const Cell limit = parseCell(limitText);
    const long pageWidth = static_cast<long>(cell.width) * kColumns;
    const long pageHeight = static_cast<long>(cell.height) * kScreenRows;
    if (pageWidth <= limit.width && pageHeight <= limit.height) {
        return cell;
    }
    const bool widthLimits = limit.width * pageHeight <= limit.height * pageWidth;
    const long over = widthLimits ? limit.width : limit.height;
    const long under = widthLimits ? pageWidth : pageHeight;
    return Cell{static_cast<int>(cell.width * over / under),
                static_cast<int>(cell.height * over / under)};
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto place = [&](std::size_t index) {
        return args.size() > index ? parsePlace(args[index]) : std::optional<Place>{};
    };
    if (args.size() >= 4 && (args[0] == "page" || args[0] == "symbols")) {
        const Gray shot = readPpm(args[1]);
        const Page page = readPbm(args[2]);
        const Cell cell =
            args.size() > 5 ? fittedCell(parseCell(args[3]), args[5]) : parseCell(args[3]);
        return args[0] == "page" ? comparePage(shot, page, cell, place(4))
                                 : compareSymbols(shot, page, cell, place(4));
    }
    if (args.size() == 5 && args[0] == "cursor") {
        const Gray shot = readPpm(args[1]);
        const Cell cell = parseCell(args[2]);
        const Place at = *parsePlace(args[3]);
        const Place cellAt = *parsePlace(args[4]);
        needsScreen(shot, at, cell, kScreenRows);
        const std::string where = placeText(at) + ", row " + std::to_string(cellAt.x) + " column " +
                                  std::to_string(cellAt.y);
        if (!cellLit(shot, at, cell, cellAt.x, cellAt.y, kCursorShare)) {
            fail("no cursor " + where);
        }
        std::cout << "cursor " << where << '\n';
        return 0;
    }
    if (args.size() == 1 && args[0] == "calibration") {
        return printCalibration();
    }
    if (args.size() == 6 && args[0] == "read") {
        const Gray shot = readPpm(args[1]);
        const Cell cell = parseCell(args[3]);
        const Place at = *parsePlace(args[4]);
        const bool font = args[2].size() > 4 && args[2].substr(args[2].size() - 4) == ".txt";
        const Renderings renderings =
            font ? fromFont(args[2], cell) : fromCalibration(readPpm(args[2]), at, cell);
        return readText(shot, renderings, cell, at, readExpectation(args[5]));
    }
    if (args.size() == 2 && args[0] == "origin") {
        return findOrigin(readPpm(args[1]));
    }
    if (args.size() == 4 && (args[0] == "text" || args[0] == "shell")) {
        const Gray shot = readPpm(args[1]);
        const Cell cell = parseCell(args[2]);
        const Place at = *parsePlace(args[3]);
        return args[0] == "text" ? checkText(shot, cell, at) : checkShell(shot, cell, at);
    }
    std::cerr << "usage: reach_compare page|symbols SHOT.ppm PAGE.pbm WxH [X,Y]\n"
                 "       reach_compare text|shell SHOT.ppm WxH X,Y\n"
                 "       reach_compare cursor SHOT.ppm WxH X,Y ROW,COLUMN\n"
                 "       reach_compare calibration\n"
                 "       reach_compare read SHOT.ppm CALIBRATION.ppm|FONT.txt WxH X,Y EXPECTED\n";
    return 2;
}
