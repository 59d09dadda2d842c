// What it costs to show the screen in the window, on an Xvfb server of its
// own through SDL's X11 driver: the time to present a fully changed page,
// against a bare SDL program writing the same frames into a window of the
// same size on the same server (window_peer, in turns with the viewer's
// frames), and from a typed key in SDL's queue to the frame that shows it.
// Prints one line per figure: name|value|target|op.
//
//   window_bench [PEER]   (PEER: window_peer, by default beside window_bench)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/window/window_display.h"
#include "host/window/window_session.h"
#include "support/x_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 200;
// The viewer's frames and the peer's are taken in turns, so that both meet
// the same load of the machine.
constexpr int kTurns = 4;
constexpr auto kPeerPatience = std::chrono::seconds(30);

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bare program's frame times on the server, one turn of frames.
std::vector<double> peerFrames(const std::string& peer, const vyne::testing::XvfbServer& xvfb,
                               int width, int height, int scale, int frames) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("vyne-window-peer-" + std::to_string(::getpid()));
    {
        vyne::testing::SpawnedProgram program({peer, std::to_string(width), std::to_string(height),
                                               std::to_string(scale), std::to_string(frames)},
                                              {"DISPLAY=" + xvfb.display()}, {}, out);
        const std::optional<int> status = program.waitForExit(kPeerPatience);
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
            std::fprintf(stderr, "window_bench: %s failed\n", peer.c_str());
            std::exit(1);
        }
    }
    std::ifstream in(out);
    std::vector<double> times;
    for (double ms = 0; in >> ms;) {
        times.push_back(ms);
    }
    std::filesystem::remove(out);
    return times;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string peer =
        argc > 1
            ? argv[1]
            : (std::filesystem::canonical("/proc/self/exe").parent_path() / "window_peer").string();
    const vyne::testing::XvfbServer xvfb;
    ::setenv("DISPLAY", xvfb.display().c_str(), 1);
    const auto session = vyne::host::WindowSession::open();
    vyne::host::WindowDisplay& display = session->windowDisplay();
    const std::vector<vyne::ScreenModel> pages{stripedScreen(0), stripedScreen(1)};
    display.present(pages[1]);
    const int scale = display.placement().scale;
    const SDL_Surface* surface = SDL_GetWindowSurface(display.window());
    std::vector<double> full;
    std::vector<double> bare;
    for (int turn = 0; turn < kTurns; ++turn) {
        for (int run = 0; run < kRuns / kTurns; ++run) {
            const auto start = Clock::now();
            display.present(pages[static_cast<std::size_t>(run % 2)]);
            full.push_back(milliseconds(Clock::now() - start));
        }
        const std::vector<double> turnOfPeer =
            peerFrames(peer, xvfb, surface->w, surface->h, scale, kRuns / kTurns);
        bare.insert(bare.end(), turnOfPeer.begin(), turnOfPeer.end());
    }
    const double fullMedian = median(full);
    const double bareMedian = median(bare);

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
    report("window: full page presented" + at + ", median ms", fullMedian, 0.6, "<=");
    report("window: full page presented" + at + ", slowest ms",
           *std::max_element(full.begin(), full.end()), 0, "(reference)");
    report("window: the same frame by a bare SDL program" + at + ", median ms", bareMedian, 0,
           "(reference)");
    report("window: time ratio full-page present / bare SDL program" + at, fullMedian / bareMedian,
           0.6, "<=");
    report("window: typed key to its frame, median ms", typed[typed.size() / 2], 1, "<=");
    return 0;
}
