#include "host/terminal/symbol_renderer.h"

#include <chafa.h>

#include <cstdint>
#include <vector>

#include "host/terminal/block_choice.h"
#include "host/terminal/cell_texture.h"
#include "host/terminal/glyph_lookup.h"
#include "host/terminal/page_lines.h"
#include "host/terminal/text_renderer.h"
#include "host/terminal/thin_lines.h"

namespace vyne::host {

namespace {

constexpr int kBytesPerPixel = 4;  // RGBA
constexpr std::uint8_t kLit = 0xff;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kCell = ScreenModel::kCellSize;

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

// Terminals that draw block symbols from their font (qterminal, for one)
// leave the glyph a pixel short of the cell's bottom, where the background
// fills the whole line: a shape lit along most of its bottom row is drawn
// over a lit background, as its complement in reverse video (or the full
// block white on white), wherever a block symbol has that complement.
GridCell drawnAs(const ShownShape& shape) {
    constexpr int kMostOfARow = 5;
    const CellBits full = ~CellBits{0};
    if (shape.pixels == full) {
        return {shape.symbol, CellStyle::SolidGraphics};
    }
    if (shape.inverted || countPixels(rowOf(shape.pixels, kCellSide - 1)) < kMostOfARow) {
        return {shape.symbol, shape.inverted ? CellStyle::InvertedGraphics : CellStyle::Graphics};
    }
    for (const ShownShape& other : shownShapes()) {
        if (!other.inverted && other.pixels == ~shape.pixels) {
            return {other.symbol, CellStyle::InvertedGraphics};
        }
    }
    return {shape.symbol, CellStyle::Graphics};
}

}  // namespace

// ASCII art, for charsets without block symbols.
struct SymbolRenderer::Chafa {
    Chafa() {
        // The display is drawn between two key reads; threads would only
        // stay behind after the drawing.
        chafa_set_n_threads(1);
        map = chafa_symbol_map_new();
        chafa_symbol_map_add_by_tags(
            map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_ASCII));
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
    : charset_(charset), chafa_(charset == Charset::Utf8 ? nullptr : std::make_unique<Chafa>()) {}

SymbolRenderer::~SymbolRenderer() = default;

// A cell that is no text, in Unicode: a texture that no block draws (a
// halftone, a hatching) as the shade of its share of ink, unless a thin
// line runs through it; any other cell as the block shape that best keeps
// both its pixels and its lines.
GridCell SymbolRenderer::unicodeCell(const Glyph& pixels, const CellLines& lines) const {
    const CellBits bits = cellBits(pixels);
    const BlockChoice choice = chooseBlock(bits, lines);
    if (linesThrough(lines) == 0 && isTexture(bits, choice.pixelsOff)) {
        return {shownCharacter(shadeFor(pixels), charset_), CellStyle::Graphics};
    }
    return drawnAs(*choice.shape);
}

// A character of the font as the terminal shows it; the block elements
// among them drawn over a lit background like the block shapes.
GridCell SymbolRenderer::textCell(std::uint8_t code) const {
    const char32_t character = shownCharacter(code, charset_);
    if (charset_ == Charset::Utf8) {
        for (const ShownShape& shape : shownShapes()) {
            if (!shape.inverted && shape.symbol == character) {
                return drawnAs(shape);
            }
        }
    }
    return {character, CellStyle::Graphics};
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
            grid.at(row, column) = textCell(*code);
        }
    }
    if (symbolCells.empty()) {
        return;
    }
    if (charset_ == Charset::Utf8) {
        const PageLines lines(screen.page, rect.firstRow, rect.lastRow);
        for (const SymbolCell& cell : symbolCells) {
            grid.at(cell.row, cell.column) =
                unicodeCell(cell.pixels, lines.at(cell.row, cell.column));
        }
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
        // Thin lines kept: chafa weighs a cell's pixels alone.
        grid.at(cell.row, cell.column) = {
            keepThinLines(cell.pixels, chosen, charset_).value_or(chosen), CellStyle::Graphics};
    }
    chafa_canvas_unref(canvas);
}

}  // namespace vyne::host
