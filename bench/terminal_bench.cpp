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
#include "host/font8x8.h"
#include "host/terminal/pixel_protocol.h"
#include "services/graphics_page.h"

namespace {

using vyne::GraphicsPage;
using vyne::host::CellPixels;
using vyne::host::CellRect;

void drawText(GraphicsPage& page, int row, int column, const std::string& text) {
    for (const char c : text) {
        const auto& glyph = vyne::host::glyphFor(static_cast<std::uint8_t>(c));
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
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void report(const std::string& name, double value, double target, const char* op) {
    std::printf("%s|%.3f|%.0f|%s\n", name.c_str(), value, target, op);
}

}  // namespace

int main() {
    const GraphicsPage page = typicalPage();
    const CellPixels cell{8, 16};
    const CellRect whole{1, 25, 1, 80};
    const CellRect oneCell{25, 25, 56, 56};

    struct Target {
        const char* name;
        std::unique_ptr<vyne::host::PixelProtocol> protocol;
        double maxBytes;
        double maxMs;
    };
    Target targets[] = {
        {"sixel", vyne::host::makeSixelProtocol(), 32 * 1024, 2},
        {"kitty", vyne::host::makeKittyProtocol(), 16 * 1024, 0},
        {"iTerm2", vyne::host::makeItermProtocol(), 0, 0},
    };
    for (Target& target : targets) {
        std::string bytes;
        const double ms = bestMilliseconds([&] { bytes = target.protocol->draw(page, whole, cell); });
        const std::string label = std::string(target.name) + ": full page at 8 x 16 cells";
        if (target.maxBytes > 0) {
            report(label + ", KB", static_cast<double>(bytes.size()) / 1024.0, target.maxBytes / 1024, "<=");
        } else {
            std::printf("%s, KB|%.3f|0|(reference)\n", label.c_str(), static_cast<double>(bytes.size()) / 1024.0);
        }
        if (target.maxMs > 0) {
            report(label + ", ms", ms, target.maxMs, "<=");
        }
        const std::string typed = target.protocol->draw(page, oneCell, cell);
        report(std::string(target.name) + ": one typed character, bytes",
               static_cast<double>(typed.size()), 2048, "<=");
    }
    return 0;
}
