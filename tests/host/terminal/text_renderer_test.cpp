// What goes out as characters: the text renderer writes only the cells that
// changed, and the display's text and symbol modes go through it.
#include "host/terminal/text_renderer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string_view>

#include "host/terminal/page_renderer.h"
#include "host/terminal/terminal_display.h"
#include "model/font8x8.h"
#include "support/glyph_drawing.h"

namespace vyne::host {
namespace {

using testing::drawGlyph;

using Cell = std::pair<int, int>;  // row, column

// The characters a terminal is told to write, by cell. Understands what a
// VT100-style terminal does with cursor positioning (CSI row ; column H),
// graphic rendition (CSI ... m, no effect on cells), erasing (CSI 2 J,
// nothing written) and UTF-8 characters, with the last column's wrap
// deferred to the next character; any other sequence fails the test.
class TerminalWrites {
public:
    // Each handler takes one sequence or one character off the front and returns the rest, so the
    // order of the bytes decides where the cursor stands and which colours hold for each
    // character.
    explicit TerminalWrites(std::string_view bytes) {
        while (!bytes.empty()) {
            if (bytes.front() == '\x1b') {
                bytes = control(bytes);
            } else {
                bytes = character(bytes);
            }
        }
    }

    const std::map<Cell, char32_t>& cells() const { return cells_; }
    // The SGR foreground and background each cell was last written in, 0
    // for the terminal's own, 1000 + N for colour N of the 256; swapped in
    // reverse video, as the terminal shows them.
    const std::map<Cell, std::pair<int, int>>& colours() const { return colours_; }
    // Counts writes, not cells: a cell written twice stands once in cells() but adds two here, so
    // comparing the count with the number of cells expected also catches needless rewriting.
    std::size_t count() const { return writes_; }

private:
    std::string_view control(std::string_view bytes) {
        EXPECT_GE(bytes.size(), 3U);
        EXPECT_EQ(bytes[1], '[') << "only CSI sequences expected";
        // The parameters run up to the first byte from 0x40 to 0x7e, which names the sequence: CSI
        // 7;34H gives "7;34" and 'H', and the cursor goes to row 7, column 34.
        std::size_t end = 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) {
            ++end;
        }
        const std::string_view parameters = bytes.substr(2, end - 2);
        const char final = bytes[end];
        if (final == 'H') {
            const std::size_t semicolon = parameters.find(';');
            row_ = std::stoi(std::string(parameters.substr(0, semicolon)));
            column_ = std::stoi(std::string(parameters.substr(semicolon + 1)));
        } else if (final == 'J') {
            // An erase leaves cells_, the count and the cursor as they were.
            EXPECT_EQ(parameters, "2");
        } else if (final == 'l' || final == 'h') {
            EXPECT_EQ(parameters, "?25") << "only the cursor is shown or hidden";
        } else {
            EXPECT_EQ(final, 'm') << "unexpected sequence " << ::testing::PrintToString(bytes);
            graphicRendition(parameters);
        }
        return bytes.substr(end + 1);
    }

    // Applies the numbers from left to right, each on top of the rendition so far. From
    // 0;97;48;5;16 the 0 resets, 97 becomes the foreground and 48;5;16 the background 1016, which
    // leaves {97, 1016}. An empty number counts as 0, so a bare CSI m resets too.
    void graphicRendition(std::string_view parameters) {
        for (;;) {
            const std::size_t semicolon = parameters.find(';');
            const std::string_view number = parameters.substr(0, semicolon);
            const int code = number.empty() ? 0 : std::stoi(std::string(number));
            if (code == 0) {
                colour_ = {0, 0};
                reverse_ = false;
            } else if (code == 7) {
                reverse_ = true;
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
                colour_.first = code;
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
                colour_.second = code;
            } else if (code == 48) {
                // 48;5;N: colour N of the 256, noted as 1000 + N.
                parameters.remove_prefix(std::min(parameters.size(), semicolon + 1));
                const std::size_t kind = parameters.find(';');
                EXPECT_EQ(parameters.substr(0, kind), "5") << "only 256-colour backgrounds";
                parameters.remove_prefix(std::min(parameters.size(), kind + 1));
                const std::size_t end = parameters.find(';');
                colour_.second = 1000 + std::stoi(std::string(parameters.substr(0, end)));
                if (end == std::string_view::npos) {
                    return;
                }
                // The shared step at the end of the loop must be skipped: semicolon was measured
                // before the prefixes were removed and no longer fits what is left of the
                // parameters.
                parameters.remove_prefix(end + 1);
                continue;
            } else {
                ADD_FAILURE() << "unexpected rendition " << code;
            }
            if (semicolon == std::string_view::npos) {
                return;
            }
            parameters.remove_prefix(semicolon + 1);
        }
    }

    // Decodes one UTF-8 character and writes it at the cursor. The lead byte gives the length, and
    // its mask keeps the payload bits: for E2 96 88 the length is 3 and 0xe2 & 0x0f is 2, then 2
    // << 6 | 0x16 is 0x96, and 0x96 << 6 | 0x08 is 0x2588, the full block.
    std::string_view character(std::string_view bytes) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t i = 1; i < length; ++i) {
            c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3f);
        }
        // After a write in column 80 the cursor stands at 81 and wraps only when another character
        // follows. So writing the last cell of the screen does not start a row 26, and a cursor
        // position sent in between cancels the wrap.
        if (column_ > ScreenModel::kColumns) {
            ++row_;
            column_ = 1;
        }
        cells_[{row_, column_}] = c;
        // Only the recorded pair is swapped. colour_ keeps the order in which it was set, so
        // colours set while reverse video is on still land on the right side.
        colours_[{row_, column_}] = reverse_ ? std::pair{colour_.second, colour_.first} : colour_;
        ++writes_;
        ++column_;
        return bytes.substr(length);
    }

    // Rows and columns count from 1, as in CSI H. Output that begins without a cursor position is
    // taken to start at the top left.
    int row_ = 1;
    int column_ = 1;
    std::pair<int, int> colour_{0, 0};
    bool reverse_ = false;
    std::map<Cell, char32_t> cells_;
    std::map<Cell, std::pair<int, int>> colours_;
    std::size_t writes_ = 0;
};

// 25 rows of 80 columns, 2000 cells: the count expected of a full repaint.
constexpr std::size_t kAllCells = ScreenModel::kRows * ScreenModel::kColumns;

// The cells not listed stay as a new TerminalGrid has them, which the tests below expect to be
// blanks in the text style.
TerminalGrid gridWith(std::initializer_list<std::pair<Cell, GridCell>> cells) {
    TerminalGrid grid;
    for (const auto& [at, cell] : cells) {
        grid.at(at.first, at.second) = cell;
    }
    return grid;
}

TEST(TextRenderer, FirstRenderWritesEveryCellInPlace) {
    TextRenderer renderer;
    // Only two cells are set, yet all must be written: before its first render the renderer cannot
    // know what the terminal shows.
    const TerminalWrites writes(renderer.render(gridWith({{{7, 34}, {U'V'}}, {{25, 80}, {U'╝'}}})));
    EXPECT_EQ(writes.count(), kAllCells);
    EXPECT_EQ(writes.cells().at({7, 34}), U'V');
    EXPECT_EQ(writes.cells().at({25, 80}), U'╝');
    EXPECT_EQ(writes.cells().at({1, 1}), U' ');
}

TEST(TextRenderer, RewritesOnlyTheCellsThatChanged) {
    struct Change {
        std::string name;
        std::vector<std::pair<Cell, GridCell>> cells;
    };
    // Each case changes cells of an empty grid. The pair across the end of a row may be reached by
    // the wrap or by a new cursor position, as TerminalWrites follows both. The last case keeps
    // the blank and changes only its style, which must count as a change.
    const std::vector<Change> changes{
        {"one cell", {{{25, 18}, {U'a'}}}},
        {"neighbours", {{{3, 10}, {U'x'}}, {{3, 11}, {U'y'}}}},
        {"far apart in a row", {{{3, 2}, {U'x'}}, {{3, 70}, {U'y'}}}},
        {"across the end of a row", {{{4, 80}, {U'x'}}, {{5, 1}, {U'y'}}}},
        {"last cell", {{{25, 80}, {U'z'}}}},
        {"colours only", {{{9, 9}, {U' ', CellStyle::Graphics}}}},
    };
    for (const Change& change : changes) {
        // A new renderer for each case, so that cells changed by an earlier case do not show up as
        // differences. The first render only sets what the second is compared with, and its output
        // is dropped.
        TextRenderer renderer;
        TerminalGrid grid;
        renderer.render(grid);
        for (const auto& [at, cell] : change.cells) {
            grid.at(at.first, at.second) = cell;
        }
        const TerminalWrites writes(renderer.render(grid));
        // The count together with the lookups below proves that exactly the changed cells were
        // written: as many writes as changes, and each changed cell among them.
        EXPECT_EQ(writes.count(), change.cells.size()) << change.name;
        for (const auto& [at, cell] : change.cells) {
            ASSERT_TRUE(writes.cells().contains(at)) << change.name;
            EXPECT_EQ(writes.cells().at(at), cell.character) << change.name;
        }
    }
}

TEST(TextRenderer, WritesNothingWhenNothingChanged) {
    TextRenderer renderer;
    const TerminalGrid grid = gridWith({{{2, 2}, {U'q'}}});
    renderer.render(grid);
    // Not even a cursor move or a colour may go out.
    EXPECT_EQ(renderer.render(grid), "");
}

TEST(TextRenderer, WritesEveryCellAgainOnceInvalidated) {
    TextRenderer renderer;
    const TerminalGrid grid;
    renderer.render(grid);
    renderer.invalidate();
    EXPECT_EQ(TerminalWrites(renderer.render(grid)).count(), kAllCells);
}

TEST(TextRenderer, ColoursFollowTheCellStyle) {
    // Pairs as TerminalWrites records them. 1016 is a background set by 48;5;16. Black on white is
    // white on black in reverse video, so the foreground code 97 stands in second place there,
    // while the solid style has a true white background, 107.
    constexpr std::pair<int, int> kLightGreyOnBlack{37, 1016};
    constexpr std::pair<int, int> kWhiteOnBlack{97, 1016};
    constexpr std::pair<int, int> kBlackOnWhite{1016, 97};
    constexpr std::pair<int, int> kWhiteOnWhite{97, 107};
    TextRenderer renderer;
    // Columns 3 and 5 are left as blank text between styled cells, so a colour or reverse video
    // carried over from the cell before would show there.
    const TerminalWrites writes(
        renderer.render(gridWith({{{1, 1}, {U'a', CellStyle::Text}},
                                  {{1, 2}, {U'b', CellStyle::Graphics}},
                                  {{1, 4}, {U'▆', CellStyle::InvertedGraphics}},
                                  {{1, 6}, {U'█', CellStyle::SolidGraphics}}})));
    ASSERT_EQ(writes.count(), kAllCells);
    EXPECT_EQ(writes.colours().at({1, 1}), kLightGreyOnBlack) << "text";
    EXPECT_EQ(writes.colours().at({1, 2}), kWhiteOnBlack) << "the graphics page";
    EXPECT_EQ(writes.colours().at({1, 4}), kBlackOnWhite)
        << "a block in reverse video: the same two colours swapped";
    EXPECT_EQ(writes.colours().at({1, 5}), kLightGreyOnBlack) << "and back";
    EXPECT_EQ(writes.colours().at({1, 6}), kWhiteOnWhite) << "a full block on its own white";
    EXPECT_EQ(writes.colours().at({1, 3}), kLightGreyOnBlack) << "a blank text cell";
    EXPECT_EQ(writes.colours().at({25, 80}), kLightGreyOnBlack) << "a blank text cell";

    // The letters stay and their styles change places. A cell left out of the output would make
    // at() throw and fail the test.
    const TerminalWrites restyled(renderer.render(
        gridWith({{{1, 1}, {U'a', CellStyle::Graphics}}, {{1, 2}, {U'b', CellStyle::Text}}})));
    EXPECT_EQ(restyled.colours().at({1, 1}), kWhiteOnBlack) << "a change of style alone";
    EXPECT_EQ(restyled.colours().at({1, 2}), kLightGreyOnBlack) << "a change of style alone";
}

TEST(TextGrid, ShowsCodePage437AsUnicodeOrAsciiStandIns) {
    ScreenModel screen;
    screen.cell(5, 25) = 201;
    screen.cell(7, 34) = 'V';
    screen.cell(1, 1) = 0x82;
    const TerminalGrid unicode = textGrid(screen, Charset::Utf8);
    EXPECT_EQ(unicode.at(5, 25).character, U'╔');
    EXPECT_EQ(unicode.at(7, 34).character, U'V');
    EXPECT_EQ(unicode.at(1, 1).character, U'é');
    const TerminalGrid ascii = textGrid(screen, Charset::Latin1);
    EXPECT_EQ(ascii.at(5, 25).character, U'+');
    EXPECT_EQ(ascii.at(7, 34).character, U'V');
    EXPECT_EQ(ascii.at(1, 1).character, U'e');
}

// The display without pixel graphics, its output read back cell by cell.
class CharacterDisplay : public ::testing::Test {
protected:
    // The window is exactly as large as the grid, so one row less is enough to bring up the notice
    // instead of the screen.
    TerminalDisplay display{[this](std::string_view bytes) { out += bytes; }, Charset::Utf8,
                            makeSymbolsRenderer(Charset::Utf8), CellPixels{},
                            WindowSize{25, 80, 0, 0}};
    std::string out;

    // Clearing first leaves in out the bytes of this call alone. The returned TerminalWrites keeps
    // its own maps, so it stays valid when a later call clears out again.
    TerminalWrites present(const ScreenModel& screen) {
        out.clear();
        display.present(screen);
        return TerminalWrites(out);
    }
};

TEST_F(CharacterDisplay, TextModeRewritesOnlyTheTypedCell) {
    ScreenModel screen;
    // The first present paints the whole screen; only what follows it can show that a single cell
    // is rewritten.
    present(screen);
    screen.cell(25, 18) = 'a';
    const TerminalWrites writes = present(screen);
    EXPECT_EQ(writes.count(), 1U);
    EXPECT_EQ(writes.cells().at({25, 18}), U'a');
}

TEST_F(CharacterDisplay, GraphicsModeRewritesOnlyTheTypedCell) {
    ScreenModel screen;
    screen.mode = ScreenMode::Graphics;
    // The dots fill the upper 24 rows of 8 pixels, up to y 191, and leave row 25 empty, so the
    // letter drawn there stands on a clean background.
    for (int x = 0; x < GraphicsPage::kWidth; x += 3) {
        for (int y = 0; y < 192; y += 2) {
            screen.page.setPixel(x, y);
        }
    }
    EXPECT_EQ(present(screen).count(), kAllCells);
    drawGlyph(screen, 25, 18, 'a');
    const TerminalWrites writes = present(screen);
    EXPECT_EQ(writes.count(), 1U);
    // The letter exists only as pixels of the page, yet it must go out as the character and not as
    // a block symbol.
    EXPECT_EQ(writes.cells().at({25, 18}), U'a');
}

// The screen is blank in both modes, so the characters never change; the different colours alone
// must cause the full repaint.
TEST_F(CharacterDisplay, SwitchingModesRewritesTheScreen) {
    ScreenModel screen;
    present(screen);
    screen.mode = ScreenMode::Graphics;
    EXPECT_EQ(present(screen).count(), kAllCells) << "white on black now";
    screen.mode = ScreenMode::Text;
    EXPECT_EQ(present(screen).count(), kAllCells) << "light grey again";
}

TEST_F(CharacterDisplay, CursorStandsAtTheCursorCellOnlyWhenVisible) {
    ScreenModel screen;
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    screen.cursorColumn = 18;
    present(screen);
    // The position goes before the command that shows the cursor, and both after the cells, whose
    // writing moves the cursor.
    EXPECT_TRUE(out.ends_with("\x1b[25;18H\x1b[?25h")) << ::testing::PrintToString(out);
    screen.cursorVisible = false;
    present(screen);
    // Nothing else changed, so hiding the cursor is the whole output: no cell and no new position.
    EXPECT_EQ(out, "\x1b[?25l");
}

// Clearing the symbols renderer erases the screen and forgets the symbols it
// drew there: a page drawn next in part, onto a terminal that shows every
// cell afresh, brings none of them back.
TEST(SymbolsRenderer, ClearingForgetsTheSymbolsDrawnBefore) {
    const std::unique_ptr<PageRenderer> renderer = makeSymbolsRenderer(Charset::Utf8);
    ScreenModel inked;
    inked.mode = ScreenMode::Graphics;
    // Every pixel of the upper 24 rows is set, so those rows have symbols to remember.
    for (int x = 0; x < GraphicsPage::kWidth; ++x) {
        for (int y = 0; y < 192; ++y) {
            inked.page.setPixel(x, y);
        }
    }
    TextRenderer text;
    renderer->draw(inked, {CellRect{}}, CellPixels{}, text);

    const TerminalWrites cleared(renderer->clear());
    EXPECT_EQ(cleared.count(), 0U) << "a clear writes no cell";
    // Makes the text renderer write every cell again, including those outside the one cell drawn
    // next. Symbols still remembered for the other cells would then come out here, where otherwise
    // they might go unnoticed.
    text.invalidate();
    ScreenModel blank;
    blank.mode = ScreenMode::Graphics;
    const TerminalWrites writes(renderer->draw(blank, {CellRect{1, 1, 1, 1}}, CellPixels{}, text));
    // Without the full count the loop below could pass on cells that were never written.
    ASSERT_EQ(writes.count(), kAllCells);
    for (const auto& [cell, character] : writes.cells()) {
        ASSERT_EQ(character, U' ') << "row " << cell.first << ", column " << cell.second;
    }
}

// The longest notice that fits says the size needed and how to leave, and
// where a desktop is there, that W opens the window.
TEST(TooSmallNotice, TheLongestThatFitsTellsTheSizeAndHowToQuit) {
    struct Case {
        int columns;
        bool offersWindow;
        std::string_view notice;
    };
    // The widths lie around the lengths of the notices. The longest with the window has 100
    // characters: it fits 100 columns, and at 99 the one of 73 takes over, which in turn no longer
    // fits 72. The one of 43 gives way at 42. Where even the shortest is too long it is cut off,
    // as "80 x 25" is to "80 x " in 5 columns.
    const Case cases[] = {
        {90, false,
         "Please enlarge the terminal to at least 80 x 25 characters, or press Ctrl-C to quit."},
        {80, false, "Enlarge the terminal to 80 x 25, or press Ctrl-C to quit."},
        {40, false, "Enlarge to 80 x 25 or Ctrl-C quits"},
        {20, false, "80 x 25"},
        {5, false, "80 x "},
        {100, true,
         "Please enlarge the terminal to at least 80 x 25 characters, press W for a window, or "
         "Ctrl-C to quit."},
        {99, true, "Enlarge the terminal to 80 x 25, press W for a window, or Ctrl-C to quit."},
        {80, true, "Enlarge the terminal to 80 x 25, press W for a window, or Ctrl-C to quit."},
        {72, true, "Enlarge to 80 x 25, W: window, Ctrl-C: quit"},
        {42, true, "80 x 25 or W"},
        {10, true, "80 x 25 or"},
    };
    for (const Case& c : cases) {
        std::string out;
        // 24 rows are one too few, so the notice appears even where the columns would be enough.
        TerminalDisplay display{[&out](std::string_view bytes) { out += bytes; }, Charset::Utf8,
                                makeSymbolsRenderer(Charset::Utf8), CellPixels{},
                                WindowSize{24, c.columns, 0, 0}};
        if (c.offersWindow) {
            display.offerTheWindow();
        }
        display.present(ScreenModel{});
        // Nothing may follow the notice, so a longer text that merely begins with the expected one
        // fails.
        EXPECT_TRUE(out.ends_with(std::string("\x1b[1;1H") + std::string(c.notice)))
            << c.columns << " columns: " << ::testing::PrintToString(out);
    }
}

TEST_F(CharacterDisplay, ATooSmallTerminalGetsANoticeThenEverythingOnceLargeEnough) {
    ScreenModel screen;
    screen.cell(7, 34) = 'V';
    present(screen);
    out.clear();
    // The resize itself writes the notice, with no present after it.
    display.resize(WindowSize{24, 80, 0, 0});
    EXPECT_NE(out.find("80 x 25"), std::string::npos);
    EXPECT_FALSE(display.holdsGrid());
    present(screen);
    EXPECT_EQ(out, "") << "the notice stays while the terminal is too small";
    out.clear();
    // Growing back repaints at once from the screen last presented: the V must arrive although
    // present is not called again.
    display.resize(WindowSize{25, 80, 0, 0});
    const TerminalWrites writes(out);
    EXPECT_EQ(writes.count(), kAllCells);
    EXPECT_EQ(writes.cells().at({7, 34}), U'V');
}

}  // namespace
}  // namespace vyne::host
