// The whole dialogue in the window: events pushed into SDL's queue, as the
// desktop would send them, under SDL's offscreen and dummy drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "host/drives.h"
#include "model/font8x8.h"
#include "services/console.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "support/banner_screen.h"
#include "support/offscreen_window.h"
#include "support/temp_directory.h"
#include "support/viewer_harness.h"
#include "viewer/main_loop.h"

namespace vyne {
namespace {

using testing::OffscreenWindow;
using testing::pushClose;
using testing::pushKeyDown;
using testing::pushTyped;
using testing::rowWith;

// Taken from the source tree, so the tests do not depend on the working directory.
const std::filesystem::path kSamples = std::filesystem::path(VYNE_SOURCE_DIR) / "samples";
constexpr char kChartEndPrompt[] = "End [CHART.DAT] Do you want to see another file (Y/N)? ";

// How a run of the main loop ended. At most one of the two is set, as each comes from its own
// exception.
struct DialogueEnd {
    std::optional<ProgramEnd> end;  // none when the window was closed
    bool closed = false;
};

// Runs the main loop on the test's own thread. Input is therefore queued before run(), and it has
// to lead to an end, or the test would wait forever.
class WindowDialogueTest : public ::testing::Test {
protected:
    // The loop is left by exception: ProgramEnd carries the exit status and report, WindowClosed
    // only the fact. The console belongs to the fixture, so its last screen can still be examined
    // afterwards.
    DialogueEnd run(std::optional<std::string> startFile = std::nullopt) {
        DialogueEnd result;
        try {
            MainLoop(console, files, std::move(startFile)).run();
        } catch (const ProgramEnd& end) {
            result.end = end;
        } catch (const host::WindowClosed&) {
            result.closed = true;
        }
        return result;
    }

    // The window at scale 1 shows exactly the screen model: the page in
    // graphics mode, the grid's glyphs in text mode. The cursor's underline
    // is left out: it blinks.
    void expectWindowShowsTheScreen() {
        const ScreenModel& screen = console.screen();
        const std::vector<std::uint32_t> pixels = window.pixels();
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Rows and columns of the grid count from 1, pixels from 0. A cursor at row 25,
                // column 18 excludes x 136-143 and y 198-199, the lowest two rows of its cell.
                const bool underCursor = screen.cursorVisible && y / 8 + 1 == screen.cursorRow &&
                                         x / 8 + 1 == screen.cursorColumn && y % 8 >= 6;
                if (underCursor) {
                    continue;
                }
                std::uint32_t expected = 0;
                if (screen.mode == ScreenMode::Graphics) {
                    expected = screen.page.pixel(x, y) ? 0xFFFFFF : 0;
                } else {
                    const Glyph& glyph = glyphFor(screen.cell(y / 8 + 1, x / 8 + 1));
                    // The highest bit of a glyph's row is its leftmost pixel: x 0 tests 0x80, x 7
                    // tests 0x01.
                    expected = (glyph[static_cast<std::size_t>(y % 8)] & (0x80 >> (x % 8))) != 0
                                   ? 0xAAAAAA
                                   : 0;
                }
                // Each screen row is two window rows high: y 199 is compared with window rows 398
                // and 399.
                for (int half = 0; half < 2; ++half) {
                    wrong += pixels[static_cast<std::size_t>(y * 2 + half) * 640 +
                                    static_cast<std::size_t>(x)] != expected
                                 ? 1
                                 : 0;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // The order of these members matters: the console is built from the window's display and
    // keyboard, and the file service from the console and the drives.
    OffscreenWindow window{{640, 400}};
    host::Drives drives{kSamples.string()};
    Console console{window.session().display(), window.session().keyboard()};
    FileService files{console, drives};
};

// The close event is queued before the loop starts, yet the banner and prompt must be complete by
// the time it takes effect.
TEST_F(WindowDialogueTest, StartsWithTheBannerAndTheFilePrompt) {
    pushClose();
    const DialogueEnd result = run();

    EXPECT_TRUE(result.closed);
    const std::vector<std::string> banner = testing::bannerRows(kVyneBanner);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(console.screen().rowText(row), banner[static_cast<std::size_t>(row - 1)])
            << "row " << row;
    }
    EXPECT_EQ(console.screen().rowText(25), rowWith("File to display? "));
    EXPECT_TRUE(console.screen().cursorVisible);
    expectWindowShowsTheScreen();
}

TEST_F(WindowDialogueTest, ShowsChartDatAndEscAtThePauseLeadsToTheEndPrompt) {
    // The first Return ends the file name, the second accepts the format prompt's default, and Esc
    // then answers the pause.
    pushTyped("CHART.DAT\r");
    pushTyped("\r");
    pushKeyDown(SDLK_ESCAPE);
    pushClose();
    const DialogueEnd result = run();

    EXPECT_TRUE(result.closed);
    EXPECT_EQ(console.screen().mode, ScreenMode::Graphics);
    EXPECT_EQ(console.screen().rowText(25), rowWith(kChartEndPrompt));
    // Something of the picture is there, not only the prompt.
    int lit = 0;
    // Stops above y 192, where row 25 begins, so the prompt's own pixels cannot make up the count.
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 640; ++x) {
            lit += console.screen().page.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 1000);
    expectWindowShowsTheScreen();
}

TEST_F(WindowDialogueTest, NoAtTheEndPromptQuitsNormally) {
    // The name is typed in lower case here and must still find CHART.DAT.
    pushTyped("chart.dat\r\r");
    pushKeyDown(SDLK_ESCAPE);
    pushTyped("n\r");
    const DialogueEnd result = run();

    ASSERT_TRUE(result.end.has_value());
    EXPECT_EQ(result.end->kind(), EndKind::Normal);
    EXPECT_EQ(result.end->exitStatus(), 0);
    EXPECT_EQ(console.screen().mode, ScreenMode::Text);
    expectWindowShowsTheScreen();
}

TEST_F(WindowDialogueTest, AFailureReportStaysInTheWindowUntilAKey) {
    pushTyped("NOFILE.DAT\r");
    const DialogueEnd result = run();

    ASSERT_TRUE(result.end.has_value());
    EXPECT_EQ(result.end->exitStatus(), 1);
    EXPECT_EQ(result.end->report(), "File not found at address 1F6A:0140");
    EXPECT_EQ(console.screen().rowText(2), rowWith("File not found at address 1F6A:0140"));
    expectWindowShowsTheScreen();

    const std::string titleBefore = window.title();
    // Ctrl-Break alone does not close it; a key does.
    pushKeyDown(SDLK_PAUSE, KMOD_LCTRL);
    // Queued behind the break, so it is still there to end the hold after the break has been
    // passed over.
    pushTyped("x");
    window.session().holdEnded();
    EXPECT_NE(window.title(), titleBefore);
    EXPECT_NE(window.title().find("ended"), std::string::npos) << window.title();
    // Counts the queued events without removing them. Had Ctrl-Break ended the hold, the x would
    // be left over and the count would not be 0.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(WindowDialogueTest, ClosingTheWindowEndsTheHoldToo) {
    pushTyped("NOFILE.DAT\r");
    ASSERT_TRUE(run().end.has_value());
    pushClose();
    // With no key queued, only the close event can end this call; if it did not, the test would
    // hang rather than fail.
    window.session().holdEnded();
    SUCCEED() << "the hold returned";
}

TEST_F(WindowDialogueTest, CtrlBreakAtThePromptEndsWithBreak) {
    // The name is left unfinished, so the break has to act in the middle of a line, without a
    // Return.
    pushTyped("CH");
    pushKeyDown(SDLK_PAUSE, KMOD_RCTRL);
    const DialogueEnd result = run();

    ASSERT_TRUE(result.end.has_value());
    EXPECT_EQ(result.end->kind(), EndKind::Break);
    EXPECT_EQ(result.end->exitStatus(), 130);
    EXPECT_EQ(result.end->report(), "*Break*");
    expectWindowShowsTheScreen();
}

// KYBD: at the file prompt, Return at "Format?": while the decoder waits
// for the first key the window shows the cleared screen.
TEST_F(WindowDialogueTest, TheScreenIsClearedBeforeTheKeyboardIsRead) {
    pushTyped("KYBD:\r\r");
    pushClose();
    const DialogueEnd result = run();

    EXPECT_TRUE(result.closed);
    EXPECT_EQ(console.screen().rowText(1), rowWith(""));
    const std::vector<std::uint32_t> pixels = window.pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0U), static_cast<long>(pixels.size()))
        << "the window shows only black";
}

TEST_F(WindowDialogueTest, AStartFileIsAHostPathShownUnderItsOwnName) {
    testing::TempDirectory elsewhere;
    // Blanks, brackets and more than eight characters before the dot: the name must reach the end
    // prompt unshortened and in its own case. It also lies outside the drive's directory.
    const std::filesystem::path file = elsewhere.path() / "Test chart (copy).dat";
    std::filesystem::copy_file(kSamples / "CHART.DAT", file);
    // The start file stands in for the typed name, so the first Return already answers the format
    // prompt.
    pushTyped("\r");
    pushKeyDown(SDLK_ESCAPE);
    pushClose();
    const DialogueEnd result = run(file.string());

    EXPECT_TRUE(result.closed);
    EXPECT_EQ(console.screen().rowText(25),
              rowWith("End [Test chart (copy).dat] Do you want to see another file (Y/N)? "));
    expectWindowShowsTheScreen();
}

TEST_F(WindowDialogueTest, AStartFileThatCannotBeOpenedIsReportedAsATypedName) {
    // Nothing is queued: the failure must end the dialogue without any input.
    const DialogueEnd result = run((kSamples / "no such file.dat").string());

    ASSERT_TRUE(result.end.has_value());
    EXPECT_EQ(result.end->exitStatus(), 1);
    EXPECT_EQ(result.end->report(), "File not found at address 1F6A:0140");
    EXPECT_EQ(console.screen().rowText(2), rowWith("File not found at address 1F6A:0140"));
}

// Where this process stands in the file it has open under the path; none
// while it has it not open.
std::optional<std::uint64_t> openFilePosition(const std::filesystem::path& path) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // A descriptor may be gone by the time its link is read. The error overload then gives an
        // empty path, which matches nothing, instead of throwing.
        if (std::filesystem::read_symlink(entry.path(), error) != path) {
            continue;
        }
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string field;
        std::uint64_t position = 0;
        // Linux puts the offset on the first line of fdinfo, as "pos:" and a decimal number.
        if (info >> field >> position && field == "pos:") {
            return position;
        }
    }
    return std::nullopt;
}

// A picture of gigabytes with no screen pause: one band, then NUL bytes past
// the right edge of the page. Closing the window while it is read ends the
// dialogue at once, even behind a key typed meanwhile that nobody reads yet,
// and until then the window showed the band as drawn, not the format prompt.
TEST_F(WindowDialogueTest, ClosingTheWindowWhileALongPictureIsDrawnEndsAtOnce) {
    using namespace std::chrono_literals;
    // 4 GiB, far more than can be read before the close arrives; the file counts as being read
    // once the position has passed 1 MiB.
    constexpr std::uint64_t kSize = std::uint64_t{4} << 30;
    constexpr std::uint64_t kWellInto = std::uint64_t{1} << 20;
    testing::TempDirectory elsewhere;
    const std::filesystem::path file = elsewhere.write("BIG.FAX", "oooKc1234ooo");
    // Growing the file fills the rest with NUL bytes, which a file system with sparse files need
    // not store.
    std::filesystem::resize_file(file, kSize);

    std::atomic<bool> reading{false};
    std::uint64_t closedAt = 0;
    std::chrono::steady_clock::time_point pushed{};
    // The main thread is busy inside run(), so a second thread watches the file position and
    // pushes the events. SDL's event queue may be filled from other threads.
    std::thread closer([&] {
        // If reading never gets that far, the events are still pushed after 20 seconds, so that
        // run() can return and the check of reading fails instead of the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            closedAt = openFilePosition(file).value_or(0);
            if (closedAt >= kWellInto) {
                reading = true;
                break;
            }
            std::this_thread::sleep_for(1ms);
        }
        pushTyped(" ");
        // Taken before the close is pushed, so the measured time cannot come out too short.
        pushed = std::chrono::steady_clock::now();
        pushClose();
    });
    pushTyped("\r");
    const DialogueEnd result = run(file.string());
    const auto ended = std::chrono::steady_clock::now();
    // Must come before the checks: a failing ASSERT returns at once, and destroying a thread not
    // yet joined ends the process. The join also makes closedAt and pushed, which are not atomic,
    // readable here.
    closer.join();

    ASSERT_TRUE(reading) << "the picture was not being read";
    EXPECT_TRUE(result.closed);
    // The last position seen was short of the end, so the close came in the middle of the picture.
    EXPECT_LT(closedAt, kSize);
    EXPECT_LE(ended - pushed, 100ms);
    EXPECT_EQ(console.screen().rowText(25), rowWith("")) << "no screen pause came";
    EXPECT_TRUE(console.screen().page.pixel(2, 0)) << "the first band is on the page";
    expectWindowShowsTheScreen();
}

}  // namespace
}  // namespace vyne
