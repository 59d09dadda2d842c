// What it costs to show the screen in the window, on an Xvfb server of its
// own through SDL's X11 driver: the time to present a fully changed page,
// and from a typed key in SDL's queue to the frame that shows it. Prints one
// line per figure: name|value|target|op.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/window/window_display.h"
#include "host/window/window_session.h"
#include "support/x_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 200;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void report(const std::string& name, double value, double target, const char* op) {
    std::printf("%s|%.3f|%g|%s\n", name.c_str(), value, target, op);
}

// A page with every pixel row different from the page after it: alternate
// columns lit, shifted by one on every other page.
vyne::ScreenModel stripedScreen(int shift) {
    vyne::ScreenModel screen;
    screen.mode = vyne::ScreenMode::Graphics;
    for (int y = 0; y < vyne::GraphicsPage::kHeight; ++y) {
        for (int x = (y + shift) % 2; x < vyne::GraphicsPage::kWidth; x += 2) {
            screen.page.setPixel(x, y);
        }
    }
    return screen;
}

}  // namespace

int main() {
    const vyne::testing::XvfbServer xvfb;
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    const auto session = vyne::host::WindowSession::open();
    vyne::host::WindowDisplay& display = session->windowDisplay();
    const std::vector<vyne::ScreenModel> pages{stripedScreen(0), stripedScreen(1)};
    display.present(pages[1]);
    const int scale = display.placement().scale;
    std::vector<double> full;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        display.present(pages[static_cast<std::size_t>(run % 2)]);
        full.push_back(milliseconds(Clock::now() - start));
    }
    std::sort(full.begin(), full.end());

    // A key typed at a prompt: the event taken from SDL's queue, its glyph
    // written into the grid and the frame presented.
    vyne::ScreenModel text;
    text.cursorVisible = true;
    text.cursorRow = 25;
    display.present(text);
    std::vector<double> typed;
    for (int run = 0; run < kRuns; ++run) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.text[0] = static_cast<char>('a' + run % 26);
        const auto start = Clock::now();
        SDL_PushEvent(&event);
        const vyne::Key key = session->keyboard().wait();
        text.cell(25, 1 + run % 79) = key.code();
        text.cursorColumn = 2 + run % 79;
        display.present(text);
        typed.push_back(milliseconds(Clock::now() - start));
    }
    std::sort(typed.begin(), typed.end());

    const std::string at = " at " + std::to_string(scale) + " x " + std::to_string(2 * scale);
    report("window: full page presented" + at + ", median ms", full[full.size() / 2], 1, "<=");
    report("window: full page presented" + at + ", slowest ms", full.back(), 0, "(reference)");
    report("window: typed key to its frame, median ms", typed[typed.size() / 2], 1, "<=");
    return 0;
}
