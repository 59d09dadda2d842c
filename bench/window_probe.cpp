// The real viewer in its window on an Xvfb server of its own. Prints, one a
// line: the milliseconds from its start to the banner in the window (the
// best of three starts), the CPU milliseconds of all its threads while it
// waits five seconds at the file prompt with the cursor blinking, and its
// peak memory in KiB once the first screen of BIG.DAT is shown.
//
//   window_probe VIEWER DIRECTORY
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "support/x_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using vyne::testing::SpawnedProgram;
using vyne::testing::WindowPixels;
using vyne::testing::XvfbServer;

constexpr auto kPatience = 10s;
constexpr int kCell = 8;

// The window's pixels of one cell of the grid, at the window's scale.
std::optional<WindowPixels> cellPixels(const XvfbServer& xvfb, Window window, int row, int column) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(xvfb.connection(), window, &attributes) == 0) {
        return std::nullopt;
    }
    const int scale = attributes.width / 640;
    return vyne::testing::screenshot(xvfb.connection(), window, (column - 1) * kCell * scale,
                                     (row - 1) * kCell * 2 * scale, kCell * scale,
                                     kCell * 2 * scale);
}

bool anyLit(const std::optional<WindowPixels>& pixels) {
    if (!pixels) {
        return false;
    }
    for (const std::uint32_t pixel : pixels->rgb) {
        if (pixel != 0) {
            return true;
        }
    }
    return false;
}

template <class Condition>
bool waitFor(Condition condition) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// CPU time of every thread of the process so far, from the scheduler's
// nanosecond counts.
double cpuMilliseconds(pid_t pid) {
    double total = 0;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream in(task.path() / "schedstat");
        double nanoseconds = 0;
        in >> nanoseconds;
        total += nanoseconds / 1e6;
    }
    return total;
}

long peakKibibytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_probe VIEWER DIRECTORY\n");
        return 2;
    }
    const std::string viewer = std::filesystem::absolute(argv[1]).string();
    const std::filesystem::path directory = argv[2];
    const XvfbServer xvfb;
    const std::vector<std::string> environment{"DISPLAY=" + xvfb.display()};
    const std::filesystem::path log = directory / "window_probe.log";

    // The banner's box begins in row 5, column 25.
    double bestStart = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        SpawnedProgram vyne({viewer, "--window"}, environment, directory, log);
        std::optional<Window> window;
        const bool shown = waitFor([&] {
            window = window ? window : xvfb.findWindow("Vyne");
            return window && anyLit(cellPixels(xvfb, *window, 5, 25));
        });
        if (!shown) {
            std::fprintf(stderr, "window_probe: no banner\n");
            return 1;
        }
        bestStart = std::min(
            bestStart, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    SpawnedProgram vyne({viewer, "--window"}, environment, directory, log);
    std::optional<Window> window;
    waitFor([&] {
        window = window ? window : xvfb.findWindow("Vyne");
        return window && anyLit(cellPixels(xvfb, *window, 25, 1));
    });
    std::this_thread::sleep_for(500ms);
    const double before = cpuMilliseconds(vyne.pid());
    std::this_thread::sleep_for(5s);
    const double waiting = cpuMilliseconds(vyne.pid()) - before;

    const std::string id = std::to_string(*window);
    const auto prompt = cellPixels(xvfb, *window, 25, 1);
    SpawnedProgram typing({"xdotool", "type", "--window", id, "BIG.DAT\r\r"}, environment,
                          directory, directory / "xdotool.log");
    typing.waitForExit(kPatience);
    // The first screen is shown once row 25 holds the pause's "S" in place
    // of the file prompt's "F".
    const bool paused = waitFor([&] {
        const auto cell = cellPixels(xvfb, *window, 25, 1);
        return anyLit(cell) && prompt && cell->rgb != prompt->rgb;
    });
    const long peak = paused ? peakKibibytes(vyne.pid()) : -1;

    std::printf("%.1f\n%.1f\n%ld\n", bestStart, waiting, peak);
    return 0;
}
