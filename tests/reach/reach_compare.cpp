// Judges screenshots of the viewer in a real terminal emulator.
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
//       screenshot of one reverse-video blank at 1,1: prints X,Y WxH.
//   reach_compare text SHOT.ppm CELLxCELL X,Y
//       A text screen: the 80 x 25 cells show something, on pure black.
//   reach_compare cursor SHOT.ppm CELLxCELL X,Y ROW,COLUMN
//       The cursor shows in that cell (a block, a bar or an underline).
//   reach_compare shell SHOT.ppm CELLxCELL X,Y
//       The shell after the viewer ended: its line on row 1, a prompt and a
//       visible cursor on row 2 (a lit cell 3 after the prompt "$ "), and
//       rows 3 to 25 empty (no picture left behind).
//
// Prints one line: the verdict word (exact, grey, close, text, shell or
// FAIL), the place found, and the figures; exits 0 unless FAIL.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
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

int checkText(const Gray& shot, Cell cell, Place place) {
    needsScreen(shot, place, cell, kScreenRows);
    // The background is the colour most pixels have.
    std::map<std::uint32_t, long> colours;
    for (int y = place.y; y < place.y + kScreenRows * cell.height; ++y) {
        for (int x = place.x; x < place.x + kColumns * cell.width; ++x) {
            ++colours[shot.rgb[static_cast<std::size_t>(y * shot.width + x)]];
        }
    }
    const auto background =
        std::max_element(colours.begin(), colours.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    int litCells = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            litCells += cellLit(shot, place, cell, row, column) ? 1 : 0;
        }
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", background->first);
    std::ostringstream figures;
    figures << placeText(place) << ", " << litCells << " cells lit, background #" << hex;
    if (litCells == 0 || background->first != 0) {
        fail("text " + figures.str());
    }
    std::cout << "text " << figures.str() << '\n';
    return 0;
}

int checkShell(const Gray& shot, Cell cell, Place place) {
    needsScreen(shot, place, cell, kScreenRows);
    constexpr int kPromptRow = 2;
    constexpr int kCursorColumn = 3;  // after "$ "
    // The cursor: a block, or at least a bar or underline.
    const bool cursor = cellLit(shot, place, cell, kPromptRow, kCursorColumn, kCursorShare);
    const bool prompt = cellLit(shot, place, cell, kPromptRow, 1);
    const bool command = cellLit(shot, place, cell, 1, 3);
    int leftOver = 0;
    for (int row = kPromptRow + 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            leftOver += cellLit(shot, place, cell, row, column, 0.02) ? 1 : 0;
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

// The marker: the first solid lit rectangle of a cell's size (a window's
// tool bar or scroll bar is larger, or not solid).
int findOrigin(const Gray& shot) {
    constexpr int kLargestCell = 64;
    const auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < shot.width && y < shot.height && shot.at(x, y) >= kLitLevel;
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
                 "       reach_compare cursor SHOT.ppm WxH X,Y ROW,COLUMN\n";
    return 2;
}
