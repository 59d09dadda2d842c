#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/terminal/kitty_chunks.h"
#include "host/terminal/page_scaling.h"
#include "host/terminal/pixel_protocol.h"
#include "model/graphics_page.h"

namespace vyne::host {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kUntouched = 0xFF000000;  // no colour a protocol can paint

// ---------------------------------------------------------------------------
// Pages and what they must look like

struct PageCase {
    const char* name;
    GraphicsPage (*make)();
};

GraphicsPage blankPage() { return {}; }

GraphicsPage fullPage() {
    GraphicsPage page;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        std::fill_n(page.row(y), GraphicsPage::kBytesPerRow, 0xFF);
    }
    return page;
}

GraphicsPage checkerboardPage() {
    GraphicsPage page;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        for (int x = (y & 1); x < GraphicsPage::kWidth; x += 2) {
            page.setPixel(x, y);
        }
    }
    return page;
}

// A one-pixel rule across the page, one down its last pixel column.
GraphicsPage rulesPage() {
    GraphicsPage page;
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        page.setPixel(x, 101);
    }
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        page.setPixel(GraphicsPage::kWidth - 1, y);
    }
    return page;
}

// An "A"-like glyph in the last cell and in the first, the corners where
// offsets and band splits go wrong.
GraphicsPage cornerGlyphsPage() {
    constexpr std::array<std::uint8_t, 8> kGlyph{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCD, 0x01};
    GraphicsPage page;
    for (int line = 0; line < 8; ++line) {
        page.row(GraphicsPage::kHeight - 8 + line)[GraphicsPage::kBytesPerRow - 1] = kGlyph[line];
        page.row(line)[0] = kGlyph[line];
    }
    return page;
}

// Bits with no runs and nothing for deflate to find.
GraphicsPage noisePage() {
    GraphicsPage page;
    std::uint32_t state = 12345;
    for (int y = 0; y < GraphicsPage::kHeight; ++y) {
        for (int i = 0; i < GraphicsPage::kBytesPerRow; ++i) {
            state = state * 1103515245U + 12345U;
            page.row(y)[i] = static_cast<std::uint8_t>(state >> 16);
        }
    }
    return page;
}

const PageCase kPages[] = {
    {"Blank", blankPage},
    {"Full", fullPage},
    {"Checkerboard", checkerboardPage},
    {"Rules", rulesPage},
    {"CornerGlyphs", cornerGlyphsPage},
    {"Noise", noisePage},
};

struct RectCase {
    const char* name;
    CellRect rect;
};

const RectCase kRects[] = {
    {"WholePage", {1, 25, 1, 80}},         {"LastCell", {25, 25, 80, 80}},
    {"LastRow", {25, 25, 1, 80}},          {"FirstCell", {1, 1, 1, 1}},
    {"MiddleBlock", {10, 12, 5, 9}},       {"TwoRowsAtTheBottom", {24, 25, 40, 41}},
    {"PastThePageEdge", {24, 30, 79, 90}},
};

struct CellCase {
    const char* name;
    CellPixels cell;
};

const CellCase kCells[] = {
    {"Cell8x16", {8, 16}},
    {"Cell8x8", {8, 8}},
    {"Cell10x20", {10, 20}},
    {"Cell16x32", {16, 32}},
    {"Cell9x18", {9, 18}},
    // Smaller than the page's cells: xterm's default 6 x 13 font.
    {"Cell6x13", {6, 13}},
    {"Cell7x7", {7, 7}},
};

CellRect onPage(CellRect rect) {
    rect.lastRow = std::min(rect.lastRow, kRows);
    rect.lastColumn = std::min(rect.lastColumn, kColumns);
    return rect;
}

// A screen of pixels, or an image of the rect alone.
struct Canvas {
    Canvas(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The colour of an ink level: black, the greys at a quarter, half and three
// quarters of white (sixel registers of 25, 50 and 75 %), white.
std::uint32_t colourOfLevel(int level) {
    const std::uint32_t channel = level == 0   ? 0U
                                  : level == 1 ? 64U
                                  : level == 2 ? 128U
                                  : level == 3 ? 191U
                                               : 255U;
    return channel << 16 | channel << 8 | channel;
}

// What may show outside the rect: nothing, or (for a protocol that draws
// whole bands) the page as it is, above the prompt line.
enum class Outside { Untouched, UntouchedOrPage };

// Compares a drawing with what rect of page must look like, placed at
// (originX, originY) on it. The scaling itself is pinned by the page
// scaling tests: here each pixel inside the rect must show what ScaledRect
// gives for it, in the colour of its level.
::testing::AssertionResult drawsExactly(const Canvas& canvas, const GraphicsPage& page,
                                        CellRect rect, CellPixels cell, int originX, int originY,
                                        Outside outside = Outside::Untouched) {
    ScaledRect scaled(page, rect, cell);
    ScaledRect whole(page, {1, 24, 1, 80}, cell);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < canvas.height; ++y) {
        const int screenY = y + originY;
        const int rectY = screenY - scaled.top();
        const bool rowInside = !scaled.empty() && rectY >= 0 && rectY < scaled.height();
        std::vector<std::uint8_t> shown;
        if (rowInside) {
            shown.assign(scaled.row(rectY), scaled.row(rectY) + scaled.width());
        }
        const bool pageRow = screenY < whole.height();
        std::vector<std::uint8_t> pageShown;
        if (pageRow) {
            pageShown.assign(whole.row(screenY), whole.row(screenY) + whole.width());
        }
        for (int x = 0; x < canvas.width; ++x) {
            const int screenX = x + originX;
            const int rectX = screenX - scaled.left();
            const bool inside = rowInside && rectX >= 0 && rectX < scaled.width();
            const std::uint32_t got = canvas.at(x, y);
            bool right = false;
            std::uint32_t want = kUntouched;
            if (inside) {
                want = colourOfLevel(shown[static_cast<std::size_t>(rectX)]);
                right = got == want;
            } else {
                right =
                    got == kUntouched ||
                    (outside == Outside::UntouchedOrPage && pageRow && screenX < whole.width() &&
                     got == colourOfLevel(pageShown[static_cast<std::size_t>(screenX)]));
            }
            if (!right && wrong++ == 0) {
                first = "first at (" + std::to_string(screenX) + ", " + std::to_string(screenY) +
                        "): got " + std::to_string(got) + ", want " + std::to_string(want);
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels wrong, " << first;
}

// The rows of rect that an image may cover: none of the prompt line.
CellRect aboveThePromptLine(CellRect rect) {
    rect.lastRow = std::min(rect.lastRow, 24);
    return rect;
}

// Where a drawing starts: the cursor position it sends first, and the rest.
struct Placed {
    int row = 0;
    int column = 0;
    std::string_view rest;
};

Placed placement(std::string_view bytes) {
    Placed placed;
    placed.rest = bytes;
    if (!bytes.starts_with("\x1b[")) {
        ADD_FAILURE() << "the drawing does not place itself";
        return placed;
    }
    const std::size_t final = bytes.find('H');
    if (final == std::string_view::npos ||
        std::sscanf(std::string(bytes.substr(2, final - 2)).c_str(), "%d;%d", &placed.row,
                    &placed.column) != 2) {
        ADD_FAILURE() << "no cursor position first";
        return placed;
    }
    placed.rest = bytes.substr(final + 1);
    return placed;
}

// Bytes that move the cursor down or scroll: line feeds and their kin, and
// the index and next-line escapes.
bool hasScrollingControls(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            return true;
        }
        if (c == '\x1b' && i + 1 < bytes.size() && (bytes[i + 1] == 'D' || bytes[i + 1] == 'E')) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// A sixel terminal: the screen in pixels, the cursor, DECSDM, and the
// scrolling rule of xterm, where a graphics new line after a band that drew
// on the bottom text row scrolls the screen (or, with DECSDM, drops the rest
// of the image).

class SixelTerminal {
public:
    SixelTerminal(CellPixels cell, bool knowsDisplayMode)
        : cell_(cell),
          knowsDisplayMode_(knowsDisplayMode),
          screen_(kColumns * cell.width, kRows * cell.height, kUntouched) {}

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
                ++printable_;
                ++i;
            } else if (bytes[i + 1] == '[') {
                i = control(bytes, i + 2);
            } else if (bytes[i + 1] == 'P') {
                const std::size_t end = bytes.find("\x1b\\", i);
                ASSERT_NE(end, std::string_view::npos) << "sixel without its string terminator";
                sixel(bytes.substr(i + 2, end - i - 2));
                i = end + 2;
            } else {
                ADD_FAILURE() << "unexpected escape " << bytes[i + 1];
                i += 2;
            }
        }
    }

    const Canvas& screen() const { return screen_; }
    int scrolls() const { return scrolls_; }
    int offScreen() const { return offScreen_; }
    int printable() const { return printable_; }
    bool displayMode() const { return displayMode_; }
    int images() const { return images_; }
    // Pixels inside an image's extent that no colour painted.
    int unpainted() const { return unpainted_; }

private:
    std::size_t control(std::string_view bytes, std::size_t i) {
        std::string parameters;
        while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) {
            parameters += bytes[i++];
        }
        const char final = i < bytes.size() ? bytes[i] : '\0';
        if (final == 'H') {
            int row = 1;
            int column = 1;
            if (!parameters.empty()) {
                std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
            }
            cursorRow_ = row;
            cursorColumn_ = column;
        } else if (parameters == "?80" && (final == 'h' || final == 'l')) {
            displayMode_ = final == 'h';
        } else {
            ADD_FAILURE() << "unexpected control sequence " << parameters << final;
        }
        return i + 1;
    }

    static int number(std::string_view text, std::size_t& i) {
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i++] - '0');
        }
        return value;
    }

    static std::vector<int> numbers(std::string_view text, std::size_t& i) {
        std::vector<int> values{number(text, i)};
        while (i < text.size() && text[i] == ';') {
            ++i;
            values.push_back(number(text, i));
        }
        return values;
    }

    void sixel(std::string_view body) {
        ++images_;
        std::size_t i = 0;
        const std::vector<int> parameters = numbers(body, i);
        ASSERT_LT(i, body.size());
        ASSERT_EQ(body[i], 'q') << "not a sixel string";
        ++i;
        const bool transparent = parameters.size() > 1 && parameters[1] == 1;
        const bool atHome = knowsDisplayMode_ && displayMode_;
        const int originX = atHome ? 0 : (cursorColumn_ - 1) * cell_.width;
        const int originY = atHome ? 0 : (cursorRow_ - 1) * cell_.height;
        const int bottomRowTop = (kRows - 1) * cell_.height;
        std::map<int, std::uint32_t> registers;
        std::uint32_t colour = kWhite;
        int x = 0;
        int bandTop = 0;
        int lowestDrawn = -1;
        int extentX = 0;
        int extentY = 0;
        painted_.assign(screen_.pixels.size(), false);
        while (i < body.size()) {
            const char c = body[i];
            if (c == '"') {
                ++i;
                const std::vector<int> raster = numbers(body, i);
                if (raster.size() >= 4) {
                    extentX = std::max(extentX, raster[2]);
                    extentY = std::max(extentY, raster[3]);
                }
            } else if (c == '#') {
                ++i;
                const std::vector<int> colourParameters = numbers(body, i);
                if (colourParameters.size() == 5) {
                    ASSERT_EQ(colourParameters[1], 2) << "only RGB colours are expected";
                    const auto channel = [](int percent) {
                        return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
                    };
                    registers[colourParameters[0]] = channel(colourParameters[2]) << 16 |
                                                     channel(colourParameters[3]) << 8 |
                                                     channel(colourParameters[4]);
                } else {
                    ASSERT_EQ(colourParameters.size(), 1U);
                    ASSERT_TRUE(registers.count(colourParameters[0]))
                        << "colour used before it was defined";
                    colour = registers[colourParameters[0]];
                }
            } else if (c == '$') {
                x = 0;
                ++i;
            } else if (c == '-') {
                if (lowestDrawn >= bottomRowTop) {
                    ++scrolls_;
                }
                x = 0;
                bandTop += 6;
                ++i;
            } else {
                int count = 1;
                if (c == '!') {
                    ++i;
                    count = number(body, i);
                    ASSERT_LT(i, body.size());
                }
                const char data = body[i++];
                ASSERT_GE(data, '?');
                ASSERT_LE(data, '~');
                const int bits = data - '?';
                extentX = std::max(extentX, x + count);
                extentY = std::max(extentY, bandTop + 6);
                for (int n = 0; n < count; ++n, ++x) {
                    for (int bit = 0; bit < 6; ++bit) {
                        if ((bits >> bit & 1) != 0) {
                            const int y = originY + bandTop + bit;
                            paint(originX + x, y, colour);
                            lowestDrawn = std::max(lowestDrawn, y);
                        }
                    }
                }
            }
        }
        for (int y = originY; y < std::min(originY + extentY, screen_.height); ++y) {
            for (int x = originX; x < std::min(originX + extentX, screen_.width); ++x) {
                unpainted_ += painted_[static_cast<std::size_t>(y * screen_.width + x)] ? 0 : 1;
            }
        }
        // Without P2=1 every position of the image that no colour painted
        // takes the background, register 0.
        if (!transparent) {
            for (int y = originY; y < std::min(originY + extentY, screen_.height); ++y) {
                for (int x = originX; x < std::min(originX + extentX, screen_.width); ++x) {
                    if (!painted_[static_cast<std::size_t>(y * screen_.width + x)]) {
                        screen_.at(x, y) = registers[0];
                    }
                }
            }
        }
    }

    void paint(int x, int y, std::uint32_t colour) {
        if (x >= screen_.width || y >= screen_.height) {
            ++offScreen_;
            return;
        }
        screen_.at(x, y) = colour;
        painted_[static_cast<std::size_t>(y * screen_.width + x)] = true;
    }

    CellPixels cell_;
    bool knowsDisplayMode_;
    Canvas screen_;
    std::vector<bool> painted_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool displayMode_ = false;
    int scrolls_ = 0;
    int offScreen_ = 0;
    int printable_ = 0;
    int images_ = 0;
    int unpainted_ = 0;
};

// ---------------------------------------------------------------------------
// Base64 and PNG, read back independently of the encoder

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::uint32_t value = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else {
                const std::size_t found = kAlphabet.find(c);
                if (found == std::string_view::npos || padding > 0) {
                    return std::nullopt;
                }
                value = static_cast<std::uint32_t>(found);
            }
            group = group << 6 | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

struct DecodedPng {
    int bitDepth = 0;
    Canvas image{0, 0, 0};
};

std::optional<DecodedPng> decodePng(const std::vector<std::uint8_t>& file) {
    constexpr std::size_t kBitDepthOffset = 24;  // signature, IHDR length and type, width, height
    if (file.size() <= kBitDepthOffset) {
        return std::nullopt;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    DecodedPng decoded;
    decoded.bitDepth = file[kBitDepthOffset];
    decoded.image = Canvas(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    for (std::size_t i = 0; i < decoded.image.pixels.size(); ++i) {
        decoded.image.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                                  static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return decoded;
}

// ---------------------------------------------------------------------------
// Kitty and iTerm2 escape strings

struct KittyCommand {
    std::map<std::string, std::string> keys;
    std::string payload;
};

std::vector<KittyCommand> kittyCommands(std::string_view bytes) {
    std::vector<KittyCommand> commands;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.substr(i, 2) == "\x1b[") {
            // A cursor position before an image.
            const std::size_t final = bytes.find('H', i);
            if (final == std::string_view::npos) {
                ADD_FAILURE() << "control sequence cut short at " << i;
                return commands;
            }
            i = final + 1;
            continue;
        }
        if (bytes.substr(i, 3) != "\x1b_G") {
            ADD_FAILURE() << "bytes outside a graphics command at " << i;
            return commands;
        }
        const std::size_t end = bytes.find("\x1b\\", i);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "graphics command without its terminator";
            return commands;
        }
        const std::string_view body = bytes.substr(i + 3, end - i - 3);
        const std::size_t semicolon = body.find(';');
        const std::string_view control = body.substr(0, semicolon);
        KittyCommand command;
        if (semicolon != std::string_view::npos) {
            command.payload = body.substr(semicolon + 1);
        }
        std::size_t at = 0;
        while (at < control.size()) {
            std::size_t comma = control.find(',', at);
            if (comma == std::string_view::npos) {
                comma = control.size();
            }
            const std::string_view pair = control.substr(at, comma - at);
            const std::size_t equals = pair.find('=');
            command.keys[std::string(pair.substr(0, equals))] =
                equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
            at = comma + 1;
        }
        commands.push_back(std::move(command));
        i = end + 2;
    }
    return commands;
}

// What a kitty terminal keeps: the images placed, by id, in order.
struct KittyImage {
    std::map<std::string, std::string> keys;
    std::string payload;
    std::vector<std::size_t> chunkSizes;
    std::vector<std::string> more;
};

struct KittyTerminal {
    void feed(std::string_view bytes) {
        std::optional<KittyImage> open;
        for (const KittyCommand& command : kittyCommands(bytes)) {
            if (open) {
                EXPECT_FALSE(command.keys.count("a"))
                    << "a new command inside a chunked transmission";
            } else if (command.keys.count("a") && command.keys.at("a") == "d") {
                ASSERT_EQ(command.keys.count("i"), 1U);
                EXPECT_EQ(command.keys.at("d"), "I") << "deletions should free the image data";
                EXPECT_EQ(live.erase(command.keys.at("i")), 1U)
                    << "deleted an image that was not there";
                continue;
            } else {
                open = KittyImage{command.keys, {}, {}, {}};
            }
            open->payload += command.payload;
            open->chunkSizes.push_back(command.payload.size());
            open->more.push_back(command.keys.count("m") ? command.keys.at("m") : "");
            if (open->more.back() != "1") {
                const std::string id = open->keys.count("i") ? open->keys.at("i") : "";
                EXPECT_FALSE(live.count(id)) << "image id used twice";
                live.insert(id);
                placed.push_back(std::move(*open));
                open.reset();
            }
        }
        EXPECT_FALSE(open) << "transmission left unfinished";
    }

    std::set<std::string> live;
    std::vector<KittyImage> placed;
};

struct ItermFile {
    std::map<std::string, std::string> keys;
    std::string payload;
};

std::optional<ItermFile> itermFile(std::string_view bytes) {
    constexpr std::string_view kStart = "\x1b]1337;File=";
    if (bytes.substr(0, kStart.size()) != kStart || bytes.back() != '\a') {
        return std::nullopt;
    }
    const std::size_t colon = bytes.find(':');
    if (colon == std::string_view::npos || bytes.find('\a') != bytes.size() - 1) {
        return std::nullopt;
    }
    ItermFile file;
    const std::string_view arguments = bytes.substr(kStart.size(), colon - kStart.size());
    std::size_t at = 0;
    while (at < arguments.size()) {
        std::size_t end = arguments.find(';', at);
        if (end == std::string_view::npos) {
            end = arguments.size();
        }
        const std::string_view pair = arguments.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        file.keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
        at = end + 1;
    }
    file.payload = bytes.substr(colon + 1, bytes.size() - colon - 2);
    return file;
}

// ---------------------------------------------------------------------------
// Every protocol draws every page, rect and cell size exactly

using DrawCase = std::tuple<PageCase, RectCase, CellCase>;

std::string drawCaseName(const ::testing::TestParamInfo<DrawCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
}

class PixelProtocolDrawing : public ::testing::TestWithParam<DrawCase> {
protected:
    GraphicsPage page = std::get<0>(GetParam()).make();
    CellRect rect = std::get<1>(GetParam()).rect;
    CellPixels cell = std::get<2>(GetParam()).cell;

    // Checks a PNG image of the rect alone.
    void expectPngOfRect(const std::string& base64Payload) const {
        const auto file = fromBase64(base64Payload);
        ASSERT_TRUE(file) << "payload is not base64";
        const auto png = decodePng(*file);
        ASSERT_TRUE(png) << "payload is not a PNG file";
        const bool greys = cell.width < 8 || cell.height < 8;
        EXPECT_EQ(png->bitDepth, greys ? 8 : 1);
        const CellRect shown = onPage(rect);
        ASSERT_EQ(png->image.width, (shown.lastColumn - shown.firstColumn + 1) * cell.width);
        ASSERT_EQ(png->image.height, (shown.lastRow - shown.firstRow + 1) * cell.height);
        Canvas screen(kColumns * cell.width, kRows * cell.height, kUntouched);
        const int left = (shown.firstColumn - 1) * cell.width;
        const int top = (shown.firstRow - 1) * cell.height;
        for (int y = 0; y < png->image.height; ++y) {
            for (int x = 0; x < png->image.width; ++x) {
                screen.at(left + x, top + y) = png->image.at(x, y);
            }
        }
        EXPECT_TRUE(drawsExactly(screen, page, rect, cell, 0, 0));
    }
};

TEST_P(PixelProtocolDrawing, SixelPaintsTheRectOpaqueAndNothingBelowRow24) {
    const std::string bytes = makeSixelProtocol()->draw(page, rect, cell);
    EXPECT_FALSE(hasScrollingControls(bytes));
    const CellRect drawn = aboveThePromptLine(rect);
    if (drawn.firstRow > drawn.lastRow) {
        EXPECT_EQ(bytes, "") << "no image on the prompt line";
        return;
    }
    SixelTerminal terminal(cell, true);
    terminal.feed("\x1b[13;40H");  // the cursor anywhere: the drawing places itself
    terminal.feed(bytes);
    // Whole bands may take page rows next to the rect with them, as they are.
    EXPECT_TRUE(drawsExactly(terminal.screen(), page, drawn, cell, 0, 0, Outside::UntouchedOrPage));
    EXPECT_EQ(terminal.scrolls(), 0);
    EXPECT_EQ(terminal.offScreen(), 0);
    EXPECT_EQ(terminal.printable(), 0);
    EXPECT_EQ(terminal.unpainted(), 0) << "every pixel of an image painted";
    EXPECT_EQ(terminal.images(), 1);
    EXPECT_FALSE(terminal.displayMode()) << "placed at the cursor, with sixel scrolling as it is";
}

TEST_P(PixelProtocolDrawing, KittySendsThePngOfTheRectInChunks) {
    const std::string bytes = makeKittyProtocol()->draw(page, rect, cell);
    EXPECT_FALSE(hasScrollingControls(bytes));
    const Placed placed = placement(bytes);
    EXPECT_EQ(placed.row, rect.firstRow);
    EXPECT_EQ(placed.column, rect.firstColumn);
    KittyTerminal terminal;
    terminal.feed(placed.rest);
    ASSERT_EQ(terminal.placed.size(), 1U);
    const KittyImage& image = terminal.placed.front();
    const CellRect shown = onPage(rect);
    const std::map<std::string, std::string> wanted{
        {"a", "T"},
        {"f", "100"},
        {"C", "1"},
        {"q", "2"},
        // Under the text, where the cursor is drawn.
        {"z", "-1"},
        {"c", std::to_string(shown.lastColumn - shown.firstColumn + 1)},
        {"r", std::to_string(shown.lastRow - shown.firstRow + 1)}};
    for (const auto& [key, value] : wanted) {
        EXPECT_EQ(image.keys.count(key) ? image.keys.at(key) : "(missing)", value) << "key " << key;
    }
    for (std::size_t chunk = 0; chunk < image.chunkSizes.size(); ++chunk) {
        EXPECT_LE(image.chunkSizes[chunk], 4096U);
        EXPECT_EQ(image.more[chunk], chunk + 1 < image.chunkSizes.size() ? "1" : "0");
        if (chunk + 1 < image.chunkSizes.size()) {
            EXPECT_EQ(image.chunkSizes[chunk] % 4, 0U) << "a chunk splits a base64 group";
        }
    }
    expectPngOfRect(image.payload);
}

TEST_P(PixelProtocolDrawing, ItermSendsThePngOfTheRectOverItsCells) {
    const std::string bytes = makeItermProtocol()->draw(page, rect, cell);
    EXPECT_FALSE(hasScrollingControls(bytes));
    const Placed placed = placement(bytes);
    EXPECT_EQ(placed.row, rect.firstRow);
    EXPECT_EQ(placed.column, rect.firstColumn);
    const auto file = itermFile(placed.rest);
    ASSERT_TRUE(file) << "not one inline file";
    const CellRect shown = onPage(rect);
    const auto decoded = fromBase64(file->payload);
    ASSERT_TRUE(decoded);
    const std::map<std::string, std::string> wanted{
        {"inline", "1"},
        {"width", std::to_string(shown.lastColumn - shown.firstColumn + 1)},
        {"height", std::to_string(shown.lastRow - shown.firstRow + 1)},
        {"preserveAspectRatio", "0"},
        {"doNotMoveCursor", "1"},
        {"size", std::to_string(decoded->size())}};
    for (const auto& [key, value] : wanted) {
        EXPECT_EQ(file->keys.count(key) ? file->keys.at(key) : "(missing)", value) << "key " << key;
    }
    expectPngOfRect(file->payload);
}

INSTANTIATE_TEST_SUITE_P(PixelProtocols, PixelProtocolDrawing,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kRects),
                                            ::testing::ValuesIn(kCells)),
                         drawCaseName);

// ---------------------------------------------------------------------------
// Redrawing

TEST(SixelProtocol, LaterRectsDrawOverEarlierOnesInPlace) {
    for (const CellPixels cell : {CellPixels{8, 16}, CellPixels{10, 20}, CellPixels{6, 13}}) {
        SCOPED_TRACE(std::to_string(cell.width) + "x" + std::to_string(cell.height));
        const GraphicsPage before = checkerboardPage();
        const GraphicsPage after = cornerGlyphsPage();
        // The rows above the prompt line in pieces, each placed on its own.
        const CellRect pieces[] = {{24, 24, 41, 80}, {1, 1, 1, 1},    {1, 7, 2, 80}, {1, 7, 1, 1},
                                   {8, 23, 1, 80},   {24, 24, 1, 40}, {2, 7, 1, 1}};
        auto protocol = makeSixelProtocol();
        SixelTerminal terminal(cell, true);
        terminal.feed(protocol->draw(before, {1, 24, 1, 80}, cell));
        for (const CellRect& rect : pieces) {
            terminal.feed(protocol->draw(after, rect, cell));
        }
        EXPECT_TRUE(drawsExactly(terminal.screen(), after, {1, 24, 1, 80}, cell, 0, 0));
        EXPECT_EQ(terminal.scrolls(), 0);
        EXPECT_EQ(terminal.unpainted(), 0);
    }
}

// xterm cuts off what lies past its largest image: where the page would be
// larger, it is drawn whole with the largest cells that fit, in the
// proportions of the terminal's own.
TEST(SixelProtocol, ThePageFitsTheLargestImageTheTerminalDraws) {
    const CellPixels cell{17, 34};
    // 80 x 17 = 1360 across is the larger overshoot: 1000 / 1360 of 17 x 34
    // is 12.5 x 25, cut to whole pixels.
    const CellPixels fitting{12, 25};
    auto protocol = makeSixelProtocol(ImageSize{1000, 1000});
    EXPECT_TRUE(protocol->drawsWholePage(cell));
    SixelTerminal terminal(cell, true);
    terminal.feed(protocol->draw(cornerGlyphsPage(), {1, 24, 1, 80}, cell));
    EXPECT_TRUE(drawsExactly(terminal.screen(), cornerGlyphsPage(), {1, 24, 1, 80}, fitting, 0, 0));
    EXPECT_EQ(terminal.scrolls(), 0);

    // 15 x 30 cells and xterm's default limit: shrunk in proportion, not
    // squeezed sideways (1000 / 1200 of 15 x 30 is 12.5 x 25).
    EXPECT_TRUE(protocol->drawsWholePage({15, 30}));
    SixelTerminal wide({15, 30}, true);
    wide.feed(protocol->draw(cornerGlyphsPage(), {1, 24, 1, 80}, {15, 30}));
    EXPECT_TRUE(drawsExactly(wide.screen(), cornerGlyphsPage(), {1, 24, 1, 80}, {12, 25}, 0, 0));

    // Cells that fit are left as they are.
    auto roomy = makeSixelProtocol(ImageSize{2000, 2000});
    EXPECT_FALSE(roomy->drawsWholePage(cell));
    SixelTerminal large(cell, true);
    large.feed(roomy->draw(cornerGlyphsPage(), {1, 24, 1, 80}, cell));
    EXPECT_TRUE(drawsExactly(large.screen(), cornerGlyphsPage(), {1, 24, 1, 80}, cell, 0, 0));
}

TEST(SixelProtocol, EmptyRectSendsNothing) {
    EXPECT_EQ(makeSixelProtocol()->draw(fullPage(), {26, 30, 1, 80}, {8, 16}), "");
    EXPECT_EQ(makeSixelProtocol()->draw(fullPage(), {5, 4, 1, 80}, {8, 16}), "");
    EXPECT_EQ(makeSixelProtocol()->draw(fullPage(), {25, 25, 1, 80}, {8, 16}), "")
        << "the prompt line is never an image";
}

TEST(KittyProtocol, NewImagesStackAboveOlderOnes) {
    auto protocol = makeKittyProtocol();
    KittyTerminal terminal;
    terminal.feed(protocol->draw(fullPage(), {1, 25, 1, 80}, {8, 16}));
    terminal.feed(protocol->draw(blankPage(), {3, 3, 3, 3}, {8, 16}));
    ASSERT_EQ(terminal.placed.size(), 2U);
    // Equal z-index: the image with the higher id is drawn on top.
    EXPECT_EQ(terminal.placed[0].keys.at("z"), terminal.placed[1].keys.at("z"));
    EXPECT_LT(std::stoul(terminal.placed[0].keys.at("i")),
              std::stoul(terminal.placed[1].keys.at("i")));
    EXPECT_EQ(terminal.live.size(), 2U) << "the page still shows around the cell";
}

TEST(KittyProtocol, ImagesNoLongerShownAreDeleted) {
    struct Step {
        CellRect rect;
        std::size_t live;
    };
    const Step steps[] = {
        {{1, 25, 1, 80}, 1}, {{1, 1, 1, 40}, 2},  {{1, 1, 41, 80}, 3},
        {{1, 1, 1, 80}, 2},  {{2, 25, 1, 80}, 2}, {{1, 25, 1, 80}, 1},
    };
    auto protocol = makeKittyProtocol();
    KittyTerminal terminal;
    for (const Step& step : steps) {
        terminal.feed(protocol->draw(rulesPage(), step.rect, {8, 16}));
        EXPECT_EQ(terminal.live.size(), step.live)
            << "after rows " << step.rect.firstRow << "-" << step.rect.lastRow << ", columns "
            << step.rect.firstColumn << "-" << step.rect.lastColumn;
    }
    terminal.feed(protocol->erase());
    EXPECT_TRUE(terminal.live.empty());
    terminal.feed(protocol->draw(rulesPage(), {1, 1, 1, 1}, {8, 16}));
    EXPECT_EQ(terminal.live.size(), 1U) << "drawing goes on after an erase";
}

// Chunks of at most 4096 payload characters, at the exact multiples too:
// the last says m=0 and none is empty.
TEST(KittyProtocol, ChunksEndWithMZeroAndNoneIsEmpty) {
    struct Case {
        std::size_t payload;
        std::vector<std::size_t> chunks;
    };
    const Case cases[] = {
        {4095, {4095}},       {4096, {4096}},          {4097, {4096, 1}},
        {8192, {4096, 4096}}, {8193, {4096, 4096, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.payload) + " characters");
        const std::string payload(c.payload, 'A');
        const std::vector<KittyCommand> commands =
            kittyCommands(chunkedCommands(payload, "a=T,i=7"));
        ASSERT_EQ(commands.size(), c.chunks.size());
        std::string joined;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].payload.size(), c.chunks[i]);
            EXPECT_EQ(commands[i].keys.at("m"), i + 1 < commands.size() ? "1" : "0");
            EXPECT_EQ(commands[i].keys.count("a"), i == 0 ? 1U : 0U)
                << "the keys in the first only";
            joined += commands[i].payload;
        }
        EXPECT_EQ(joined, payload);
    }
}

TEST(KittyProtocol, LargeImagesAreSentInSeveralChunks) {
    KittyTerminal terminal;
    terminal.feed(makeKittyProtocol()->draw(noisePage(), {1, 25, 1, 80}, {8, 16}));
    ASSERT_EQ(terminal.placed.size(), 1U);
    EXPECT_GT(terminal.placed.front().chunkSizes.size(), 1U);
}

}  // namespace
}  // namespace vyne::host
