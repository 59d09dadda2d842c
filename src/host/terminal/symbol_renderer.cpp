#include "host/terminal/symbol_renderer.h"

#include <chafa.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "host/terminal/glyph_lookup.h"
#include "host/terminal/symbol_coverage.h"
#include "host/terminal/text_renderer.h"
#include "host/terminal/thin_lines.h"

namespace vyne::host {

namespace {

constexpr int kBytesPerPixel = 4;  // RGBA
constexpr std::uint8_t kLit = 0xff;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kCell = ScreenModel::kCellSize;

// A block symbol that misses this many of a texture's pixels (a halftone)
// or more cannot show it; the shade nearest its ink does.
constexpr int kMissedTexture = 8;
// How much a pixel of ink too many or too few weighs against a pixel of the
// shape missed, when a block is chosen.
constexpr int kInkWeight = 3;
// Changes between neighbouring pixels, across and down, from which a cell
// is a texture rather than a shape or a line.
constexpr int kTextureChanges = 24;

constexpr char32_t kSolidBlock = U'\u2588';

// Whether a run of kLinePiece pixels goes across a row and another down a
// column: two lines crossing.
bool crossesLines(const Glyph& pixels) {
    constexpr unsigned kRun = (1U << kLinePiece) - 1;
    bool across = false;
    for (const std::uint8_t line : pixels) {
        for (int shift = 0; shift + kLinePiece <= kGlyphSize; ++shift) {
            across = across || ((line >> shift) & kRun) == kRun;
        }
    }
    bool down = false;
    for (int column = 0; column < kGlyphSize; ++column) {
        int run = 0;
        for (const std::uint8_t line : pixels) {
            run = (line & (0x80U >> column)) != 0 ? run + 1 : 0;
            down = down || run >= kLinePiece;
        }
    }
    return across && down;
}

int changes(const Glyph& pixels) {
    int count = 0;
    for (std::size_t line = 0; line < pixels.size(); ++line) {
        const unsigned row = pixels[line];
        count += std::popcount((row ^ (row >> 1)) & 0x7FU);
        if (line + 1 < pixels.size()) {
            count += std::popcount(row ^ pixels[line + 1]);
        }
    }
    return count;
}

int missedPixels(const Glyph& pixels, const Glyph& symbol) {
    int missed = 0;
    for (std::size_t line = 0; line < pixels.size(); ++line) {
        missed += std::popcount(static_cast<unsigned>(pixels[line] ^ symbol[line]));
    }
    return missed;
}

// A glyph of the font among text: the character the grid holds there, or
// next to a blank or another glyph.
bool standsAmongText(const ScreenModel& screen, int row, int column, std::uint8_t code) {
    if (screen.cell(row, column) == code) {
        return true;
    }
    for (const int neighbour : {column - 1, column + 1}) {
        if (neighbour >= 1 && neighbour <= ScreenModel::kColumns &&
            codeWithGlyph(cellGlyph(screen.page, row, neighbour), screen.cell(row, neighbour))) {
            return true;
        }
    }
    return false;
}

// Block elements, which common fonts have; ASCII where the charset has no
// blocks.
ChafaSymbolTags tagsFor(Charset charset) {
    const auto base = static_cast<unsigned>(CHAFA_SYMBOL_TAG_SPACE);
    if (charset != Charset::Utf8) {
        return static_cast<ChafaSymbolTags>(base | CHAFA_SYMBOL_TAG_ASCII);
    }
    return static_cast<ChafaSymbolTags>(base | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_BLOCK);
}

}  // namespace

struct SymbolRenderer::Chafa {
    explicit Chafa(Charset charset) {
        // The display is drawn between two key reads; threads would only
        // stay behind after the drawing.
        chafa_set_n_threads(1);
        map = chafa_symbol_map_new();
        chafa_symbol_map_add_by_tags(map, tagsFor(charset));
        // Never sextants, which fewer fonts have.
        chafa_symbol_map_remove_by_tags(map, CHAFA_SYMBOL_TAG_SEXTANT);
        config = chafa_canvas_config_new();
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
        chafa_canvas_config_set_symbol_map(config, map);
        chafa_canvas_config_set_fg_color(config, kWhite);
        chafa_canvas_config_set_bg_color(config, kBlack);
        chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
        chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
        chafa_canvas_config_set_work_factor(config, 1.0F);
    }
    ~Chafa() {
        chafa_canvas_config_unref(config);
        chafa_symbol_map_unref(map);
    }
    Chafa(const Chafa&) = delete;
    Chafa& operator=(const Chafa&) = delete;

    ChafaSymbolMap* map;
    ChafaCanvasConfig* config;
};

SymbolRenderer::SymbolRenderer(Charset charset)
    : charset_(charset), chafa_(std::make_unique<Chafa>(charset)) {}

SymbolRenderer::~SymbolRenderer() = default;

// In Unicode: a texture (a halftone) that no block draws shows as its
// shade; any other cell as the block that best keeps both its ink and its
// shape (a thin line, then, as the eighth bar nearest it), unless that
// block loses a line the cell holds. In ASCII, the character chosen for the
// shape, thin lines kept.
char32_t SymbolRenderer::symbolFor(const Glyph& pixels, char32_t chosen) const {
    if (charset_ != Charset::Utf8) {
        return keepThinLines(pixels, chosen, charset_).value_or(chosen);
    }
    const int ink = inkOf(pixels);
    char32_t best = U' ';
    int bestCost = std::numeric_limits<int>::max();
    int bestMissed = 0;
    for (const BlockShape& shape : blockShapes()) {
        const int missed = missedPixels(pixels, shape.pixels);
        const int cost = kInkWeight * std::abs(ink - shape.covered) + missed;
        if (cost < bestCost) {
            best = shape.symbol;
            bestCost = cost;
            bestMissed = missed;
        }
    }
    if (changes(pixels) >= kTextureChanges && bestMissed >= kMissedTexture) {
        return shownCharacter(shadeFor(pixels), charset_);
    }
    // The block is kept unless it drops a line of a blank or full cell's
    // opposite, or shows one of two crossing lines alone.
    if (best != U' ' && best != kSolidBlock && !crossesLines(pixels)) {
        return best;
    }
    return keepThinLines(pixels, best, charset_).value_or(best);
}

void SymbolRenderer::render(const ScreenModel& screen, CellRect rect, TerminalGrid& grid) {
    struct SymbolCell {
        int row;
        int column;
        Glyph pixels;
    };
    std::vector<SymbolCell> symbolCells;
    for (int row = rect.firstRow; row <= rect.lastRow; ++row) {
        for (int column = rect.firstColumn; column <= rect.lastColumn; ++column) {
            const Glyph pixels = cellGlyph(screen.page, row, column);
            const std::optional<std::uint8_t> code =
                codeWithGlyph(pixels, screen.cell(row, column));
            if (!code || !standsAmongText(screen, row, column, *code)) {
                symbolCells.push_back({row, column, pixels});
                continue;
            }
            grid.at(row, column) = {shownCharacter(*code, charset_), CellStyle::Graphics};
        }
    }
    if (symbolCells.empty()) {
        return;
    }

    // Eight by eight pixels make one cell, as many as chafa weighs a symbol
    // by, so nothing is scaled and each cell's symbol depends on its own
    // pixels alone.
    const int columns = rect.lastColumn - rect.firstColumn + 1;
    const int rows = rect.lastRow - rect.firstRow + 1;
    const int width = columns * kCell;
    const int height = rows * kCell;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * kBytesPerPixel));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool on = screen.page.pixel((rect.firstColumn - 1) * kCell + x,
                                              (rect.firstRow - 1) * kCell + y);
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * width + x) * kBytesPerPixel)];
            pixel[0] = pixel[1] = pixel[2] = on ? kLit : 0;
            pixel[3] = kLit;
        }
    }
    chafa_canvas_config_set_geometry(chafa_->config, columns, rows);
    ChafaCanvas* canvas = chafa_canvas_new(chafa_->config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                                 width * kBytesPerPixel);
    for (const SymbolCell& cell : symbolCells) {
        const char32_t chosen = chafa_canvas_get_char_at(canvas, cell.column - rect.firstColumn,
                                                         cell.row - rect.firstRow);
        grid.at(cell.row, cell.column) = {symbolFor(cell.pixels, chosen), CellStyle::Graphics};
    }
    chafa_canvas_unref(canvas);
}

}  // namespace vyne::host
