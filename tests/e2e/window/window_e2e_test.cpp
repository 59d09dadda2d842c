#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "support/x_desktop.h"

namespace vyne {
namespace {

using namespace std::chrono_literals;
using testing::SpawnedProgram;
using testing::WindowPixels;
using testing::XvfbServer;

constexpr auto kPatience = 10s;
constexpr int kPageWidth = 640;
constexpr int kPictureHeight = 192;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// A PBM picture (P4), a set bit black.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::string bits;

    bool black(int x, int y) const {
        const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
        const auto byte = static_cast<unsigned char>(
            bits[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)]);
        return (byte & (0x80U >> (x % 8))) != 0;
    }
};

Bitmap readPbm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Bitmap bitmap;
    in >> magic >> bitmap.width >> bitmap.height;
    in.get();
    bitmap.bits.assign(std::istreambuf_iterator<char>(in), {});
    return bitmap;
}

// Runs a helper program to its end; its wait status.
std::optional<int> runToEnd(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment,
                            const std::filesystem::path& output) {
    SpawnedProgram program(arguments, environment, {}, output);
    return program.waitForExit(kPatience);
}

bool exitedWith(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// How many pixels of the screenshot's picture area, rows 1 to 24 of the
// screen, differ from the page at the window's scale.
int picturePixelsDifferent(const WindowPixels& shot, const Bitmap& page) {
    const int scale = shot.width / kPageWidth;
    int wrong = 0;
    for (int y = 0; y < kPictureHeight * 2 * scale; ++y) {
        for (int x = 0; x < kPageWidth * scale; ++x) {
            const std::uint32_t expected = page.black(x / scale, y / (2 * scale)) ? kWhite : kBlack;
            wrong += shot.at(x, y) != expected ? 1 : 0;
        }
    }
    return wrong;
}

class WindowEndToEnd : public ::testing::Test {
protected:
    std::vector<std::string> onDisplay() const { return {"DISPLAY=" + xvfb.display()}; }
    // The viewer on the display, its leak check told of SDL's libdbus.
    std::vector<std::string> viewerEnvironment() const {
        return {"DISPLAY=" + xvfb.display(),
                "LSAN_OPTIONS=print_suppressions=0:suppressions=" VYNE_LSAN_SUPPRESSIONS};
    }

    void xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{"xdotool"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const std::filesystem::path output = directory.path() / "xdotool.out";
        ASSERT_TRUE(exitedWith(runToEnd(words, onDisplay(), output), 0))
            << testing::readWhole(output)
            << "vyne: " << testing::readWhole(directory.path() / "vyne.out");
    }

    // Screenshots until one satisfies the condition or time runs out.
    template <class Condition>
    std::optional<WindowPixels> waitForShot(Window window, Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::optional<WindowPixels> shot;
        while (std::chrono::steady_clock::now() < deadline) {
            shot = testing::screenshot(xvfb.connection(), window);
            if (shot && condition(*shot)) {
                return shot;
            }
            std::this_thread::sleep_for(20ms);
        }
        return shot;
    }

    XvfbServer xvfb;
    testing::TempDirectory directory;
};

// Started without a terminal on standard input and output but with a
// desktop, as a launcher starts it: the window opens. xdotool types the
// dialogue; the picture in the window is the page vyne-render draws, pixel
// for pixel at the window's scale.
TEST_F(WindowEndToEnd, ShowsChartDatPixelForPixelAndEndsNormally) {
    const std::filesystem::path samples = VYNE_SAMPLES_DIR;
    std::filesystem::copy_file(samples / "CHART.DAT", directory.path() / "CHART.DAT");
    const std::filesystem::path expected = directory.path() / "expected.pbm";
    ASSERT_TRUE(exitedWith(
        runToEnd({VYNE_RENDER_BINARY, (samples / "CHART.DAT").string(), expected.string()}, {},
                 directory.path() / "render.out"),
        0));
    const Bitmap page = readPbm(expected);
    ASSERT_EQ(page.width, kPageWidth);
    ASSERT_EQ(page.height, kPictureHeight);

    SpawnedProgram vyne({VYNE_BINARY}, viewerEnvironment(), directory.path(),
                        directory.path() / "vyne.out");
    const std::optional<Window> window = xvfb.waitForWindow("Vyne", kPatience);
    ASSERT_TRUE(window.has_value());
    // The work area of 1280 x 1024 holds the screen at scale 2.
    const auto banner = waitForShot(*window, [](const WindowPixels& shot) {
        return std::any_of(shot.rgb.begin(), shot.rgb.end(),
                           [](std::uint32_t pixel) { return pixel != kBlack; });
    });
    ASSERT_TRUE(banner.has_value());
    ASSERT_EQ(banner->width, 1280);
    ASSERT_EQ(banner->height, 800);

    const std::string id = std::to_string(*window);
    xdotool({"type", "--window", id, "--delay", "1", "CHART.DAT"});
    xdotool({"key", "--window", id, "Return", "Return"});
    const auto picture = waitForShot(
        *window, [&](const WindowPixels& shot) { return picturePixelsDifferent(shot, page) == 0; });
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picturePixelsDifferent(*picture, page), 0);

    xdotool({"key", "--window", id, "space", "n"});
    // The Return ends the program and closes the window, which xdotool may
    // find gone when it sends the key's release: its status tells nothing.
    runToEnd({"xdotool", "key", "--window", id, "Return"}, onDisplay(),
             directory.path() / "xdotool.out");
    const std::optional<int> status = vyne.waitForExit(kPatience);
    EXPECT_TRUE(exitedWith(status, 0));
    EXPECT_EQ(testing::readWhole(directory.path() / "vyne.out"), "")
        << "nothing on standard output or error";
}

}  // namespace
}  // namespace vyne

namespace vyne {
namespace {

class WindowSignal : public WindowEndToEnd, public ::testing::WithParamInterface<int> {};

// With its file open at the format prompt, the viewer ends at once by the
// signal, writing nothing.
TEST_P(WindowSignal, EndsTheProgramAtOnceByTheSignal) {
    const std::filesystem::path samples = VYNE_SAMPLES_DIR;
    SpawnedProgram vyne({VYNE_BINARY, "--window", (samples / "CHART.DAT").string()},
                        viewerEnvironment(), directory.path(), directory.path() / "vyne.out");
    const std::optional<Window> window = xvfb.waitForWindow("Vyne", kPatience);
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(waitForShot(*window, [](const WindowPixels& shot) {
        return std::any_of(shot.rgb.begin(), shot.rgb.end(),
                           [](std::uint32_t pixel) { return pixel != kBlack; });
    }));
    ::kill(vyne.pid(), GetParam());
    const std::optional<int> status = vyne.waitForExit(kPatience);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
    EXPECT_EQ(testing::readWhole(directory.path() / "vyne.out"), "");
}

// In the middle of a picture of gigabytes that never fills a screen (one
// band, then NUL bytes past the right edge of the page), the viewer ends by
// the signal within 100 ms.
TEST_P(WindowSignal, EndsTheProgramAtOnceByTheSignalWhileDrawing) {
    constexpr std::uint64_t kSize = std::uint64_t{4} << 30;
    constexpr std::uint64_t kWellInto = std::uint64_t{1} << 20;
    const std::filesystem::path picture = directory.path() / "BIG.FAX";
    { std::ofstream(picture, std::ios::binary) << "oooKc1234ooo"; }
    std::filesystem::resize_file(picture, kSize);
    SpawnedProgram vyne({VYNE_BINARY, "--window", picture.string()}, viewerEnvironment(),
                        directory.path(), directory.path() / "vyne.out");
    const std::optional<Window> window = xvfb.waitForWindow("Vyne", kPatience);
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(waitForShot(*window, [](const WindowPixels& shot) {
        return std::any_of(shot.rgb.begin(), shot.rgb.end(),
                           [](std::uint32_t pixel) { return pixel != kBlack; });
    }));
    xdotool({"key", "--window", std::to_string(*window), "Return"});
    std::uint64_t position = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (position < kWellInto && std::chrono::steady_clock::now() < deadline) {
        position = e2e::openFilePosition(vyne.pid(), "BIG.FAX").value_or(0);
    }
    ASSERT_GE(position, kWellInto) << "the picture is not being read";
    ASSERT_LT(position, kSize);

    const auto sent = std::chrono::steady_clock::now();
    ::kill(vyne.pid(), GetParam());
    const std::optional<int> status = vyne.waitForExit(kPatience);
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
    EXPECT_LE(ended - sent, 100ms);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace vyne

namespace vyne {
namespace {

// A display number no X server listens on.
std::string displayWithoutServer() {
    for (int number = 4093;; --number) {
        const std::string id = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + id) &&
            !std::filesystem::exists("/tmp/.X" + id + "-lock")) {
            return ":" + id;
        }
    }
}

struct UnreachableDesktop {
    const char* name;
    std::vector<std::string> arguments;
    // The desktop's variables, "DISPLAY=" given a display number without a
    // server and "XDG_RUNTIME_DIR=@" an empty directory; SDL_VIDEODRIVER is
    // emptied, which is as good as unset.
    std::vector<std::string> environment;
};

void PrintTo(const UnreachableDesktop& desktop, std::ostream* out) { *out << desktop.name; }

class WindowWithoutDesktop : public ::testing::TestWithParam<UnreachableDesktop> {
protected:
    testing::TempDirectory directory;
};

// With neither a terminal nor a desktop that answers, the viewer does not
// wait in a window nobody sees: it ends at once with status 2 and one line
// on standard error.
TEST_P(WindowWithoutDesktop, EndsWithStatusTwoAndTheReason) {
    std::vector<std::string> arguments{VYNE_BINARY};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::vector<std::string> environment = GetParam().environment;
    environment.push_back("SDL_VIDEODRIVER=");
    environment.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" VYNE_LSAN_SUPPRESSIONS);
    for (std::string& variable : environment) {
        if (variable == "DISPLAY=") {
            variable += displayWithoutServer();
        } else if (variable == "XDG_RUNTIME_DIR=@") {
            variable.pop_back();
            variable += directory.path().string();
        }
    }
    const std::filesystem::path output = directory.path() / "vyne.out";
    SpawnedProgram vyne(arguments, environment, directory.path(), output);
    const std::optional<int> status = vyne.waitForExit(kPatience);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(exitedWith(status, 2)) << *status;
    const std::string text = testing::readWhole(output);
    EXPECT_TRUE(text.starts_with("vyne: cannot open a window: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_TRUE(text.ends_with('\n')) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowWithoutDesktop,
    ::testing::Values(UnreachableDesktop{"NoXServer", {}, {"DISPLAY="}},
                      UnreachableDesktop{"NoXServerAsked", {"--window"}, {"DISPLAY="}},
                      UnreachableDesktop{"NoWaylandServer",
                                         {"--window"},
                                         {"WAYLAND_DISPLAY=wayland-9", "XDG_RUNTIME_DIR=@"}},
                      UnreachableDesktop{"WaylandWithoutRuntimeDirectory",
                                         {},
                                         {"WAYLAND_DISPLAY=wayland-9", "XDG_RUNTIME_DIR="}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne
