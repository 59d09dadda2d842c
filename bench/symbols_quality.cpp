// How closely the page in symbols keeps the ink of each cell: for every
// text cell of the pages given (PBM pages of `vyne-render --pages`), the
// share of ink of its 8 x 8 pixels against the share of the cell that the
// symbol shown covers, as a mean error over all cells. Vyne's symbols are
// measured against libchafa alone at each of its settings that draw with
// symbols of known cover (blocks, shades, braille) and each dithering;
// prints Vyne's figure with the best of libchafa's as its target, and that
// best as a reference row: name|value|target|op.
#include <chafa.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/terminal/glyph_lookup.h"
#include "host/terminal/symbol_coverage.h"
#include "host/terminal/symbol_renderer.h"
#include "model/cp437_unicode.h"
#include "model/font8x8.h"
#include "model/screen_model.h"

namespace {

using vyne::GraphicsPage;
using vyne::ScreenModel;

constexpr int kPageRows = 24;  // pixel rows 0 to 191
constexpr int kCell = 8;
constexpr double kCellPixels = kCell * kCell;

bool readPbm(const std::string& path, GraphicsPage& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    in >> magic >> width >> height;
    in.get();
    if (magic != "P4" || width != GraphicsPage::kWidth || height != kPageRows * kCell) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        in.read(reinterpret_cast<char*>(page.row(y)), GraphicsPage::kBytesPerRow);
    }
    return static_cast<bool>(in);
}

// The pixels of 64 a symbol covers: a block, shade or braille by its cover,
// a character of the font by its glyph; unknown ones count as blank.
int covered(char32_t symbol, int& unknown) {
    if (const std::optional<int> pixels = vyne::host::coveredPixels(symbol)) {
        return *pixels;
    }
    if (const std::optional<std::uint8_t> code = vyne::cp437For(symbol)) {
        return vyne::host::inkOf(vyne::glyphFor(*code));
    }
    ++unknown;
    return 0;
}

struct Score {
    double error = 0;
    long cells = 0;
    int unknown = 0;
    double mean() const { return cells == 0 ? 0 : error / static_cast<double>(cells); }
};

template <typename SymbolAt>
void addPage(Score& score, const GraphicsPage& page, SymbolAt symbolAt) {
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const int shown = covered(symbolAt(row, column), score.unknown);
            score.error +=
                std::abs(vyne::host::inkOf(vyne::host::cellGlyph(page, row, column)) - shown) /
                kCellPixels;
            ++score.cells;
        }
    }
}

struct ChafaSetting {
    const char* name;
    unsigned tags;
    ChafaDitherMode dither;
};

void addChafaPage(Score& score, const GraphicsPage& page, const ChafaSetting& setting) {
    ChafaSymbolMap* map = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(map, static_cast<ChafaSymbolTags>(setting.tags));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    chafa_canvas_config_set_symbol_map(config, map);
    chafa_canvas_config_set_fg_color(config, 0xffffff);
    chafa_canvas_config_set_bg_color(config, 0x000000);
    chafa_canvas_config_set_dither_mode(config, setting.dither);
    chafa_canvas_config_set_work_factor(config, 1.0F);
    chafa_canvas_config_set_geometry(config, ScreenModel::kColumns, kPageRows);
    const int width = GraphicsPage::kWidth;
    const int height = kPageRows * kCell;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = page.pixel(x, y) ? 0xff : 0;
            pixel[3] = 0xff;
        }
    }
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                                 width * 4);
    addPage(score, page, [canvas](int row, int column) {
        return static_cast<char32_t>(chafa_canvas_get_char_at(canvas, column - 1, row - 1));
    });
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(map);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<GraphicsPage> pages;
    for (int i = 1; i < argc; ++i) {
        GraphicsPage page;
        if (!readPbm(argv[i], page)) {
            std::fprintf(stderr, "symbols_quality: %s is no 640 x 192 PBM page\n", argv[i]);
            return 2;
        }
        pages.push_back(page);
    }
    if (pages.empty()) {
        std::fprintf(stderr, "usage: symbols_quality PAGE.pbm...\n");
        return 2;
    }
    chafa_set_n_threads(1);

    Score vyne;
    vyne::host::SymbolRenderer renderer(vyne::host::Charset::Utf8);
    for (const GraphicsPage& page : pages) {
        ScreenModel screen;
        screen.mode = vyne::ScreenMode::Graphics;
        screen.page = page;
        vyne::host::TerminalGrid grid;
        renderer.render(screen, vyne::host::CellRect{}, grid);
        addPage(vyne, page,
                [&grid](int row, int column) { return grid.at(row, column).character; });
    }

    const unsigned blocks =
        CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_BLOCK;
    const ChafaSetting sets[] = {
        {"blocks", blocks, CHAFA_DITHER_MODE_NONE},
        {"blocks", blocks, CHAFA_DITHER_MODE_ORDERED},
        {"blocks", blocks, CHAFA_DITHER_MODE_DIFFUSION},
        {"blocks and shades", blocks | CHAFA_SYMBOL_TAG_STIPPLE, CHAFA_DITHER_MODE_NONE},
        {"blocks and shades", blocks | CHAFA_SYMBOL_TAG_STIPPLE, CHAFA_DITHER_MODE_ORDERED},
        {"blocks and shades", blocks | CHAFA_SYMBOL_TAG_STIPPLE, CHAFA_DITHER_MODE_DIFFUSION},
        {"halves and quadrants",
         CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF |
             CHAFA_SYMBOL_TAG_QUAD,
         CHAFA_DITHER_MODE_NONE},
        {"braille", CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BRAILLE, CHAFA_DITHER_MODE_NONE},
        {"braille", CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_BRAILLE, CHAFA_DITHER_MODE_DIFFUSION},
    };
    const char* ditherNames[] = {"no dithering", "ordered dithering", "diffusion"};
    double best = 1e9;
    std::string bestName;
    for (const ChafaSetting& setting : sets) {
        Score score;
        for (const GraphicsPage& page : pages) {
            addChafaPage(score, page, setting);
        }
        if (score.mean() < best) {
            best = score.mean();
            bestName = std::string(setting.name) + ", " + ditherNames[setting.dither];
        }
    }
    std::printf("symbols: libchafa's best (%s), mean cell ink error|%.4f|0|(reference)\n",
                bestName.c_str(), best);
    std::printf("symbols: Vyne, mean cell ink error over %zu pages|%.4f|%.4f|<=\n", pages.size(),
                vyne.mean(), best);
    return 0;
}
