#include "host/terminal/page_renderer.h"

#include <algorithm>
#include <utility>

#include "host/terminal/glyph_lookup.h"
#include "host/terminal/symbol_renderer.h"
#include "host/terminal/terminal_sequences.h"
#include "model/utf8_encoding.h"

namespace vyne::host {

namespace {

// The character that shows a cell of the prompt line: its glyph's code,
// else the shade nearest its ink (the prompt line only ever holds glyphs).
char32_t characterOf(const ScreenModel& screen, int row, int column, Charset charset) {
    const Glyph pixels = cellGlyph(screen.page, row, column);
    const std::uint8_t code =
        codeWithGlyph(pixels, screen.cell(row, column)).value_or(shadeFor(pixels));
    return shownCharacter(code, charset);
}

// Images for rows 1 to kLastImageRow, the prompt line as characters: an
// image on the bottom row can make a terminal scroll, and characters there
// are legible at any cell size.
class PixelRenderer final : public PageRenderer {
public:
    PixelRenderer(std::unique_ptr<PixelProtocol> protocol, Charset charset)
        : protocol_(std::move(protocol)), charset_(charset) {}

    std::string_view name() const override { return protocol_->name(); }
    bool coversCursor() const override { return protocol_->coversCursor(); }
    bool drawsPixels() const override { return true; }
    // Cleared to the terminal's own background: some terminals draw images
    // under cells of any other background colour.
    std::string_view clear() override { return clearToDefaultSequence(); }
    std::string erase() override { return protocol_->erase(); }

    std::string draw(const ScreenModel& screen, const std::vector<CellRect>& regions,
                     CellPixels cell, TextRenderer& text) override {
        // The prompt line's characters, then the images.
        for (int column = 1; column <= ScreenModel::kColumns; ++column) {
            grid_.at(ScreenModel::kRows, column) = {
                characterOf(screen, ScreenModel::kRows, column, charset_), CellStyle::Graphics};
        }
        std::string out = text.render(grid_);
        if (!regions.empty()) {
            out += protocol_->ground();
        }
        if (protocol_->drawsWholePage(cell)) {
            if (!regions.empty()) {
                out += protocol_->draw(screen.page,
                                       CellRect{1, kLastImageRow, 1, ScreenModel::kColumns}, cell);
            }
            return out;
        }
        for (CellRect region : regions) {
            region.lastRow = std::min(region.lastRow, kLastImageRow);
            if (region.firstRow <= region.lastRow) {
                out += protocol_->draw(screen.page, region, cell);
            }
        }
        return out;
    }

    std::string underCursor(const ScreenModel& screen, int row, int column) override {
        if (!protocol_->coversCursor() || row > kLastImageRow) {
            return {};
        }
        const std::optional<std::uint8_t> code =
            codeWithGlyph(cellGlyph(screen.page, row, column), screen.cell(row, column));
        if (!code) {
            return {};
        }
        std::string out = moveTo(row, column);
        out += colours(CellStyle::Graphics);
        appendUtf8(out, shownCharacter(*code, charset_));
        return out;
    }

private:
    std::unique_ptr<PixelProtocol> protocol_;
    Charset charset_;
    // Rows 1 to kLastImageRow are left to the images: no character is
    // written there, so a terminal that draws images under the text and
    // its coloured backgrounds shows them.
    TerminalGrid grid_ = [] {
        TerminalGrid grid;
        for (int row = 1; row <= ScreenModel::kRows; ++row) {
            for (int column = 1; column <= ScreenModel::kColumns; ++column) {
                grid.at(row, column) = {U' ', CellStyle::Image};
            }
        }
        return grid;
    }();
};

class SymbolsRenderer final : public PageRenderer {
public:
    explicit SymbolsRenderer(Charset charset) : symbols_(charset) {}

    std::string_view name() const override { return "symbols"; }
    // The cells drawn before are gone with the clear: a page drawn next
    // only in part must not bring them back.
    std::string_view clear() override {
        grid_ = TerminalGrid{};
        return clearScreenSequence();
    }

    std::string draw(const ScreenModel& screen, const std::vector<CellRect>& regions,
                     CellPixels /*cell*/, TextRenderer& text) override {
        for (const CellRect& region : regions) {
            symbols_.render(screen, region, grid_);
        }
        return text.render(grid_);
    }

private:
    SymbolRenderer symbols_;
    TerminalGrid grid_;
};

}  // namespace

std::unique_ptr<PageRenderer> makePixelRenderer(std::unique_ptr<PixelProtocol> protocol,
                                                Charset charset) {
    return std::make_unique<PixelRenderer>(std::move(protocol), charset);
}

std::unique_ptr<PageRenderer> makeSymbolsRenderer(Charset charset) {
    return std::make_unique<SymbolsRenderer>(charset);
}

}  // namespace vyne::host
