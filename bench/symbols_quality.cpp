// How closely the page in symbols keeps the picture, and what drawing it
// costs, against libchafa on the same pages.
//
//   symbols_quality pixels NAME PAGE.pbm...
//     Pixels off (see bench/README.md) on the pages of one fax file
//     (`vyne-render --pages` output, 640 x 192): Vyne's symbols, libchafa's
//     best two-colour block setting (the target: fewer), and the least any
//     choice of block symbols could give, for reference.
//   symbols_quality encode PAGE.pbm...
//     The time to turn the pages into the bytes a terminal is sent, Vyne's
//     symbol renderer against libchafa at its default work factor, as the
//     ratio of the medians of interleaved runs.
//
// Prints one line per figure: name|value|target|op.
#include <chafa.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/terminal/cell_bits.h"
#include "host/terminal/glyph_lookup.h"
#include "host/terminal/symbol_coverage.h"
#include "host/terminal/symbol_renderer.h"
#include "host/terminal/text_renderer.h"
#include "model/cp437_unicode.h"
#include "model/font8x8.h"
#include "model/screen_model.h"

namespace {

using vyne::GraphicsPage;
using vyne::ScreenModel;
using vyne::host::CellBits;

constexpr int kPageRows = 24;  // pixel rows 0 to 191; row 25 is the prompt's
constexpr int kCell = 8;
constexpr int kBytesPerPixel = 4;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr int kEncodeRuns = 101;
constexpr double kPercent = 100.0;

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

// The pixels a character covers in its cell: a block element by its shape,
// any other character by its glyph in the viewer's 8 x 8 font (the shades
// are the font's dot patterns); reverse video shows the complement.
std::optional<CellBits> shownPixels(char32_t character, bool inverted) {
    std::optional<CellBits> pixels;
    if (const std::optional<vyne::Glyph> block = vyne::host::symbolPixels(character)) {
        pixels = vyne::host::cellBits(*block);
    } else if (const std::optional<std::uint8_t> code = vyne::cp437For(character)) {
        pixels = vyne::host::cellBits(vyne::glyphFor(*code));
    }
    if (pixels && inverted) {
        pixels = ~*pixels;
    }
    return pixels;
}

CellBits pageCell(const GraphicsPage& page, int row, int column) {
    return vyne::host::cellBits(vyne::host::cellGlyph(page, row, column));
}

// Pixels off over a set of pages; characters that cover no known pixels
// are counted apart (there should be none).
struct Count {
    long off = 0;
    long pixels = 0;
    int unknown = 0;
    double percent() const {
        return pixels == 0 ? 0 : kPercent * static_cast<double>(off) / static_cast<double>(pixels);
    }
};

template <typename ShownAt>
void addPage(Count& count, const GraphicsPage& page, ShownAt shownAt) {
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            const auto [character, inverted] = shownAt(row, column);
            const std::optional<CellBits> shown = shownPixels(character, inverted);
            if (!shown) {
                ++count.unknown;
            }
            count.off += vyne::host::countPixels(pageCell(page, row, column) ^ shown.value_or(0));
            count.pixels += kCell * kCell;
        }
    }
}

std::vector<std::uint8_t> rgbaOf(const GraphicsPage& page, int height) {
    const int width = GraphicsPage::kWidth;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * kBytesPerPixel));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * width + x) * kBytesPerPixel)];
            pixel[0] = pixel[1] = pixel[2] = page.pixel(x, y) ? 0xff : 0;
            pixel[3] = 0xff;
        }
    }
    return rgba;
}

struct ChafaSetting {
    ChafaCanvasMode mode;
    ChafaDitherMode dither;
    float work;
};

std::string describe(const ChafaSetting& setting) {
    static const char* const kDithers[] = {"no dithering", "ordered dithering", "diffusion"};
    char text[128];
    std::snprintf(text, sizeof text, "%s, %s, work factor %.1f",
                  setting.mode == CHAFA_CANVAS_MODE_FGBG_BGFG ? "-c 2 (with reverse video)"
                                                              : "-c none (one colour on the other)",
                  kDithers[setting.dither], static_cast<double>(setting.work));
    return text;
}

// A canvas configured as `chafa --symbols block` with white on black.
struct ChafaCanvasSetup {
    ChafaCanvasSetup(const ChafaSetting& setting, int rows) {
        map = chafa_symbol_map_new();
        chafa_symbol_map_add_by_tags(
            map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
        config = chafa_canvas_config_new();
        chafa_canvas_config_set_canvas_mode(config, setting.mode);
        chafa_canvas_config_set_symbol_map(config, map);
        chafa_canvas_config_set_fg_color(config, kWhite);
        chafa_canvas_config_set_bg_color(config, 0);
        chafa_canvas_config_set_dither_mode(config, setting.dither);
        chafa_canvas_config_set_work_factor(config, setting.work);
        chafa_canvas_config_set_geometry(config, ScreenModel::kColumns, rows);
    }
    ~ChafaCanvasSetup() {
        chafa_canvas_config_unref(config);
        chafa_symbol_map_unref(map);
    }
    ChafaCanvasSetup(const ChafaCanvasSetup&) = delete;
    ChafaCanvasSetup& operator=(const ChafaCanvasSetup&) = delete;

    ChafaSymbolMap* map;
    ChafaCanvasConfig* config;
};

void addChafaPage(Count& count, const GraphicsPage& page, const ChafaSetting& setting) {
    const ChafaCanvasSetup setup(setting, kPageRows);
    const std::vector<std::uint8_t> rgba = rgbaOf(page, kPageRows * kCell);
    ChafaCanvas* canvas = chafa_canvas_new(setup.config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                                 GraphicsPage::kWidth, kPageRows * kCell,
                                 GraphicsPage::kWidth * kBytesPerPixel);
    addPage(count, page, [canvas](int row, int column) {
        gint foreground = 0;
        gint background = 0;
        chafa_canvas_get_colors_at(canvas, column - 1, row - 1, &foreground, &background);
        // With reverse video the cell's background is the light colour.
        return std::pair{
            static_cast<char32_t>(chafa_canvas_get_char_at(canvas, column - 1, row - 1)),
            background == static_cast<gint>(kWhite)};
    });
    chafa_canvas_unref(canvas);
}

ScreenModel screenOf(const GraphicsPage& page) {
    ScreenModel screen;
    screen.mode = vyne::ScreenMode::Graphics;
    screen.page = page;
    return screen;
}

// The share of ink of a shade, in quarters; none for other characters.
std::optional<int> shadeQuarters(char32_t character) {
    constexpr char32_t kLightShade = U'\u2591';
    constexpr char32_t kDarkShade = U'\u2593';
    if (character < kLightShade || character > kDarkShade) {
        return std::nullopt;
    }
    return static_cast<int>(character - kLightShade) + 1;
}

int pixelsReport(const std::string& name, const std::vector<GraphicsPage>& pages) {
    Count vyne;
    // The same with each shade taken as a flat grey of its share, as if its
    // dots fell anywhere: a pixel lit against a shade of q is off by 1 - q,
    // an unlit one by q (a quarter of a pixel each for the light shade).
    double flatOff = 0;
    vyne::host::SymbolRenderer renderer(vyne::host::Charset::Utf8);
    for (const GraphicsPage& page : pages) {
        vyne::host::TerminalGrid grid;
        renderer.render(screenOf(page), vyne::host::CellRect{}, grid);
        const auto shownAt = [&grid](int row, int column) {
            const vyne::host::GridCell& cell = grid.at(row, column);
            return std::pair{cell.character, cell.style == vyne::host::CellStyle::InvertedGraphics};
        };
        addPage(vyne, page, shownAt);
        for (int row = 1; row <= kPageRows; ++row) {
            for (int column = 1; column <= ScreenModel::kColumns; ++column) {
                const auto [character, inverted] = shownAt(row, column);
                const CellBits pixels = pageCell(page, row, column);
                if (const std::optional<int> quarters = shadeQuarters(character)) {
                    const int lit = vyne::host::countPixels(pixels);
                    flatOff += (lit * (4 - *quarters) + (kCell * kCell - lit) * *quarters) / 4.0;
                } else {
                    flatOff += vyne::host::countPixels(
                        pixels ^ shownPixels(character, inverted).value_or(0));
                }
            }
        }
    }

    Count best;
    ChafaSetting bestSetting{};
    for (const ChafaCanvasMode mode : {CHAFA_CANVAS_MODE_FGBG, CHAFA_CANVAS_MODE_FGBG_BGFG}) {
        for (const ChafaDitherMode dither :
             {CHAFA_DITHER_MODE_NONE, CHAFA_DITHER_MODE_ORDERED, CHAFA_DITHER_MODE_DIFFUSION}) {
            for (int tenth = 0; tenth <= 10; ++tenth) {
                const ChafaSetting setting{mode, dither, static_cast<float>(tenth) / 10.0F};
                Count count;
                for (const GraphicsPage& page : pages) {
                    addChafaPage(count, page, setting);
                }
                if (best.pixels == 0 || count.off < best.off) {
                    best = count;
                    bestSetting = setting;
                }
            }
        }
    }

    // The least any choice of block shapes gives, cell by cell.
    Count floor;
    for (const GraphicsPage& page : pages) {
        for (int row = 1; row <= kPageRows; ++row) {
            for (int column = 1; column <= ScreenModel::kColumns; ++column) {
                int least = kCell * kCell;
                for (const vyne::host::ShownShape& shape : vyne::host::shownShapes()) {
                    least = std::min(
                        least, vyne::host::countPixels(pageCell(page, row, column) ^ shape.pixels));
                }
                floor.off += least;
                floor.pixels += kCell * kCell;
            }
        }
    }

    if (vyne.unknown != 0 || best.unknown != 0) {
        std::fprintf(stderr,
                     "symbols_quality: %d of Vyne's and %d of libchafa's characters unknown\n",
                     vyne.unknown, best.unknown);
        return 1;
    }
    std::printf(
        "symbols: %s, pixels off, libchafa's best two-colour block setting (%s), %%|%.4f|0|"
        "(reference)\n",
        name.c_str(), describe(bestSetting).c_str(), best.percent());
    std::printf(
        "symbols: %s, pixels off, the least any choice of block symbols gives (%ld), %%|"
        "%.4f|0|(reference)\n",
        name.c_str(), floor.off, floor.percent());
    std::printf(
        "symbols: %s, pixels off, Vyne with its shades taken as flat grey, %%|%.4f|0|"
        "(reference)\n",
        name.c_str(), kPercent * flatOff / static_cast<double>(vyne.pixels));
    std::printf("symbols: %s, pixels off, Vyne (%ld against libchafa's %ld), %%|%.4f|%.4f|<\n",
                name.c_str(), vyne.off, best.off, vyne.percent(), best.percent());
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int encodeReport(const std::vector<GraphicsPage>& pages) {
    // libchafa as `chafa -c 2 --symbols block` draws by default (work 5 of
    // 9), on the page as the pixels it takes, made beforehand.
    const ChafaSetting setting{CHAFA_CANVAS_MODE_FGBG_BGFG, CHAFA_DITHER_MODE_NONE, 0.5F};
    const ChafaCanvasSetup setup(setting, ScreenModel::kRows);
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<ScreenModel> screens;
    for (const GraphicsPage& page : pages) {
        pixels.push_back(rgbaOf(page, GraphicsPage::kHeight));
        screens.push_back(screenOf(page));
    }
    vyne::host::SymbolRenderer renderer(vyne::host::Charset::Utf8);
    std::size_t vyneBytes = 0;
    std::size_t chafaBytes = 0;
    const auto vyneFrame = [&] {
        for (const ScreenModel& screen : screens) {
            vyne::host::TerminalGrid grid;
            renderer.render(screen, vyne::host::CellRect{}, grid);
            vyne::host::TextRenderer text;
            vyneBytes += text.render(grid).size();
        }
    };
    const auto chafaFrame = [&] {
        for (const std::vector<std::uint8_t>& rgba : pixels) {
            ChafaCanvas* canvas = chafa_canvas_new(setup.config);
            chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                                         GraphicsPage::kWidth, GraphicsPage::kHeight,
                                         GraphicsPage::kWidth * kBytesPerPixel);
            GString* printed = chafa_canvas_print(canvas, nullptr);
            chafaBytes += printed->len;
            g_string_free(printed, TRUE);
            chafa_canvas_unref(canvas);
        }
    };
    const auto milliseconds = [](const auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    std::vector<double> vyneTimes;
    std::vector<double> chafaTimes;
    for (int run = 0; run < kEncodeRuns; ++run) {
        vyneTimes.push_back(milliseconds(vyneFrame));
        chafaTimes.push_back(milliseconds(chafaFrame));
    }
    const double perPage = static_cast<double>(pages.size());
    std::printf("symbols: frame encode, Vyne, median ms a page|%.3f|0|(reference)\n",
                median(vyneTimes) / perPage);
    std::printf("symbols: frame encode, libchafa (%s), median ms a page|%.3f|0|(reference)\n",
                describe(setting).c_str(), median(chafaTimes) / perPage);
    std::printf("symbols: frame encode, time ratio Vyne / libchafa|%.3f|1.0|<=\n",
                median(vyneTimes) / median(chafaTimes));
    return vyneBytes == 0 || chafaBytes == 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: symbols_quality pixels NAME PAGE.pbm... | symbols_quality encode PAGE.pbm...\n";
    const std::string mode = argc > 1 ? argv[1] : "";
    const int firstPage = mode == "pixels" ? 3 : 2;
    if ((mode != "pixels" && mode != "encode") || argc <= firstPage) {
        std::fputs(usage.c_str(), stderr);
        return 2;
    }
    std::vector<GraphicsPage> pages;
    for (int i = firstPage; i < argc; ++i) {
        GraphicsPage page;
        if (!readPbm(argv[i], page)) {
            std::fprintf(stderr, "symbols_quality: %s is no 640 x 192 PBM page\n", argv[i]);
            return 2;
        }
        pages.push_back(page);
    }
    chafa_set_n_threads(1);
    return mode == "pixels" ? pixelsReport(argv[2], pages) : encodeReport(pages);
}
