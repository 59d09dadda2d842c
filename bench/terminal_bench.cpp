// What it costs to show the page in a terminal: bytes and time to present
// a full graphics page through each pixel protocol, and the bytes for one
// typed character. Prints one line per figure: name|value|target|op.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "fax_fixture.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/terminal_display.h"
#include "model/font8x8.h"
#include "model/graphics_page.h"

namespace {

using vyne::GraphicsPage;
using vyne::host::CellPixels;
using vyne::host::CellRect;

void drawText(GraphicsPage& page, int row, int column, const std::string& text) {
    for (const char c : text) {
        const auto& glyph = vyne::glyphFor(static_cast<std::uint8_t>(c));
        for (int line = 0; line < 8; ++line) {
            page.row((row - 1) * 8 + line)[column - 1] = glyph[static_cast<std::size_t>(line)];
        }
        ++column;
    }
}

// A screen of a fax with the pause's text on the prompt row.
GraphicsPage typicalPage() {
    GraphicsPage page;
    const auto pixels = vyne::bench::fixtureScreen(3);
    for (int y = 0; y < vyne::bench::kScreenHeight; ++y) {
        for (int x = 0; x < vyne::bench::kScreenWidth; ++x) {
            if (pixels[static_cast<std::size_t>(y * vyne::bench::kScreenWidth + x)] != 0) {
                page.setPixel(x, y);
            }
        }
    }
    drawText(page, 25, 1, "End [FAX1.DAT] Do you want to see another file (Y/N)? ");
    return page;
}

double bestMilliseconds(const std::function<void()>& work) {
    double best = 1e9;
    for (int run = 0; run < 50; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void report(const std::string& name, double value, double target, const char* op) {
    std::printf("%s|%.3f|%.0f|%s\n", name.c_str(), value, target, op);
}

// Bytes a display sends to show a model, and then the same model with one
// more character typed at the prompt.
struct Presented {
    std::size_t fullPage = 0;
    std::size_t typedCharacter = 0;
};

Presented presentThroughDisplay(std::unique_ptr<vyne::host::PixelProtocol> pixels,
                                vyne::ScreenMode mode) {
    std::string sent;
    vyne::host::TerminalDisplay display(
        [&sent](std::string_view bytes) { sent += bytes; }, vyne::host::Charset::Utf8,
        std::move(pixels), CellPixels{8, 16}, vyne::host::WindowSize{25, 80, 640, 400});
    vyne::ScreenModel screen;
    screen.mode = mode;
    if (mode == vyne::ScreenMode::Graphics) {
        screen.page = typicalPage();
    }
    const std::string prompt = "File to display? FAX";
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        screen.cell(25, static_cast<int>(i) + 1) = static_cast<std::uint8_t>(prompt[i]);
    }
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    screen.cursorColumn = static_cast<int>(prompt.size()) + 1;
    display.present(screen);
    Presented result;
    result.fullPage = sent.size();

    // One more character at the cursor, drawn in both the grid and the page.
    sent.clear();
    screen.cell(25, screen.cursorColumn) = '1';
    if (mode == vyne::ScreenMode::Graphics) {
        drawText(screen.page, 25, screen.cursorColumn, "1");
    }
    ++screen.cursorColumn;
    display.present(screen);
    result.typedCharacter = sent.size();
    return result;
}

}  // namespace

int main() {
    const GraphicsPage page = typicalPage();
    const CellPixels cell{8, 16};
    const CellRect whole{1, 25, 1, 80};

    struct Target {
        const char* name;
        std::function<std::unique_ptr<vyne::host::PixelProtocol>()> make;
        double maxBytes;
        double maxMs;
    };
    const Target targets[] = {
        {"sixel", [] { return vyne::host::makeSixelProtocol(); }, 32 * 1024, 2},
        {"kitty", vyne::host::makeKittyProtocol, 16 * 1024, 0},
        {"iTerm2", vyne::host::makeItermProtocol, 0, 0},
        {"symbols", [] { return std::unique_ptr<vyne::host::PixelProtocol>(); }, 8 * 1024, 0},
    };
    for (const Target& target : targets) {
        const Presented shown = presentThroughDisplay(target.make(), vyne::ScreenMode::Graphics);
        const std::string label = std::string(target.name) + ": full graphics page at 8 x 16 cells";
        const double kilobytes = static_cast<double>(shown.fullPage) / 1024.0;
        report(label + ", KB", kilobytes, target.maxBytes / 1024,
               target.maxBytes > 0 ? "<=" : "(reference)");
        if (target.maxMs > 0) {
            auto protocol = target.make();
            const double ms = bestMilliseconds([&] { protocol->draw(page, whole, cell); });
            report(std::string(target.name) + ": encoding a full page, ms", ms, target.maxMs, "<=");
        }
        report(std::string(target.name) + ": one character typed on the graphics screen, bytes",
               static_cast<double>(shown.typedCharacter), 2048, "<=");
    }
    const Presented text = presentThroughDisplay(nullptr, vyne::ScreenMode::Text);
    report("text screen: one character typed, bytes", static_cast<double>(text.typedCharacter), 64,
           "<=");
    return 0;
}
