// A terminal too small for the grid, with a desktop there: the notice offers
// the window, and W moves the dialogue into it, on an Xvfb server of the
// test's own, typed into by xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/terminal_state.h"
#include "e2e/vyne_run.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "support/x_desktop.h"

namespace vyne::e2e {
namespace {

using testing::SpawnedProgram;
using testing::WindowPixels;
using testing::XvfbServer;

constexpr std::string_view kOffer{
    "Enlarge the terminal to 80 x 25, press W for a window, or Ctrl-C to quit."};
constexpr auto kWindowPatience = 10s;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Xvfb's 1280 x 1024 holds the screen at scale 2: a screen pixel is 2 x 4.
constexpr int kScale = 2;

// The other drive's picture: one band lit from x = 400 to 423, nothing at
// the left but the band change's selector column in the second band.
std::string rightBlockPicture() {
    return std::string(400, '0') + std::string(24, 'o') + "Kc1234\x1a";
}

class WindowOffer : public ::testing::Test {
protected:
    WindowOffer() {
        directory.write("BLOCK.FAX", rightBlockPicture());
        launch = Launch::ofSize(24, 80);
        launch.environment = {
            "DISPLAY=" + xvfb.display(),
            "LSAN_OPTIONS=print_suppressions=0:suppressions=" VYNE_LSAN_SUPPRESSIONS};
    }

    void xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{"xdotool"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        SpawnedProgram program(words, {"DISPLAY=" + xvfb.display()}, {},
                               directory.path() / "xdotool.out");
        const std::optional<int> status = program.waitForExit(kWindowPatience);
        ASSERT_TRUE(exitedWith(status, 0))
            << describe(status) << ": " << testing::readWhole(directory.path() / "xdotool.out");
    }
    void type(Window window, const std::string& text) {
        xdotool({"type", "--window", std::to_string(window), "--delay", "1", text});
    }
    void key(Window window, const std::string& name) {
        xdotool({"key", "--window", std::to_string(window), name});
    }

    // The colour of a screen pixel in the window.
    std::optional<std::uint32_t> screenPixel(Window window, int x, int y) {
        const std::optional<WindowPixels> shot =
            testing::screenshot(xvfb.connection(), window, x * kScale, y * 2 * kScale, 1, 1);
        return shot ? std::optional(shot->at(0, 0)) : std::nullopt;
    }
    bool waitForPixel(Window window, int x, int y, std::uint32_t colour) {
        const auto deadline = std::chrono::steady_clock::now() + kWindowPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (screenPixel(window, x, y) == colour) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    XvfbServer xvfb;
    testing::TempDirectory directory;
    Launch launch;
};

// Started at 80 x 24 with a picture to show and another drive: W gives the
// terminal back as it was, and the same dialogue goes on in the window, at
// the format prompt of the picture and with the drive given.
TEST_F(WindowOffer, WMovesTheDialogueIntoTheWindow) {
    launch.arguments = {"--drive", "A=" + directory.string(), std::string{kPictureName}};
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne->waitForText(1, 1, kOffer)) << vyne->row(1);
    EXPECT_FALSE(xvfb.findWindow("Vyne").has_value());

    vyne->type("w");
    const std::optional<Window> window = xvfb.waitForWindow("Vyne", kWindowPatience);
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(vyne->waitUntil([&] { return !vyne->alternateScreen(); }))
        << "the terminal is given back while the window is open";
    EXPECT_TRUE(sameTerminalSettings(vyne->termiosBefore(), vyne->termiosNow()));
    // "Format? ([1], 2 or 3) " on the graphics screen: the top bar of its F.
    ASSERT_TRUE(waitForPixel(*window, 1, 0, kWhite));

    key(*window, "Return");
    ASSERT_TRUE(waitForPixel(*window, 8, 8, kWhite)) << "the picture given is shown";
    key(*window, "space");
    type(*window, "y");
    key(*window, "Return");
    type(*window, "A:BLOCK.FAX");
    key(*window, "Return");
    key(*window, "Return");
    ASSERT_TRUE(waitForPixel(*window, 410, 2, kWhite)) << "the picture of drive A is shown";
    EXPECT_EQ(screenPixel(*window, 8, 8), kBlack);
    key(*window, "space");
    type(*window, "n");
    // The Return ends the program and closes the window, which xdotool may
    // find gone when it sends the key's release: its status tells nothing.
    SpawnedProgram({"xdotool", "key", "--window", std::to_string(*window), "Return"},
                   {"DISPLAY=" + xvfb.display()}, {}, directory.path() / "xdotool.out")
        .waitForExit(kWindowPatience);

    const std::optional<int> status = vyne->waitForExit(kWindowPatience);
    const std::string& output = vyne->output();
    EXPECT_TRUE(exitedWith(status, 0))
        << describe(status) << ", the terminal's last bytes: "
        << ::testing::PrintToString(
               output.substr(output.size() - std::min<std::size_t>(output.size(), 400)));
    expectTerminalAsBefore(*vyne);
}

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

// DISPLAY names a desktop that does not answer: the offer is made, and W
// ends the program as `vyne --window` would, the terminal given back first
// and the reason on standard error, status 2.
TEST(WindowOfferWithoutAServer, WEndsAsTheWindowOptionWouldHave) {
    Launch launch = Launch::ofSize(24, 80);
    launch.environment = {"DISPLAY=" + displayWithoutServer(),
                          "LSAN_OPTIONS=print_suppressions=0:suppressions=" VYNE_LSAN_SUPPRESSIONS};
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne->waitForText(1, 1, kOffer)) << vyne->row(1);
    vyne->type("w");
    const std::optional<int> status = vyne->waitForExit(kWindowPatience);
    EXPECT_TRUE(exitedWith(status, kExitNotATerminal)) << describe(status);
    EXPECT_TRUE(vyne->screenContains("vyne: cannot open a window: ")) << vyne->row(1);
    expectTerminalAsBefore(*vyne);
}

// Without a desktop (the test's own DISPLAY is not passed on) the notice
// only asks for a larger terminal, and W is a key that waits until it is.
TEST(WindowOfferWithoutDesktop, TheNoticeDoesNotOfferIt) {
    Launch launch = Launch::ofSize(24, 80);
    VyneRun vyne(launch);
    ASSERT_TRUE(
        vyne->waitForText(1, 1, "Enlarge the terminal to 80 x 25, or press Ctrl-C to quit."))
        << vyne->row(1);
    vyne->type("w");
    vyne->resize(25, 80);
    EXPECT_TRUE(vyne->waitForText(25, 1, std::string{kFilePrompt} + "w"))
        << "the W typed meanwhile is the first key of the answer: " << vyne->row(25);
    vyne->type("\x03");
    EXPECT_TRUE(exitedWith(vyne->waitForExit(), kExitBreak));
    expectTerminalAsBefore(*vyne);
}

}  // namespace
}  // namespace vyne::e2e
