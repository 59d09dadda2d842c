// What the system sends the viewer while it runs: ending signals and SIGINT
// at each kind of wait and in the middle of drawing, and window size changes
// at a screen pause and during a line input; and what a long drawing shows.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "e2e/child_process.h"
#include "e2e/screen_rows.h"
#include "e2e/terminal_state.h"
#include "e2e/vyne_run.h"

namespace vyne::e2e {
namespace {

constexpr std::string_view kEndPrompt{"End [PIC.FAX] Do you want to see another file (Y/N)? "};
constexpr std::string_view kBigEndPrompt{"End [BIG.FAX] Do you want to see another file (Y/N)? "};
constexpr std::string_view kBigName{"BIG.FAX"};
constexpr std::uint64_t kBigSize = std::uint64_t{512} << 20;
// Patience for a picture that takes seconds to read to its end.
constexpr std::chrono::milliseconds kDrawingPatience = 20s;

enum class Place { HelpPrompt, FormatPrompt, Drawing, ScreenPause, EndPrompt };

std::string nameOf(Place place) {
    switch (place) {
        case Place::HelpPrompt:
            return "HelpPrompt";
        case Place::FormatPrompt:
            return "FormatPrompt";
        case Place::Drawing:
            return "Drawing";
        case Place::ScreenPause:
            return "ScreenPause";
        case Place::EndPrompt:
            return "EndPrompt";
    }
    return "";
}

// Drawing is caught in the middle of a picture of hundreds of megabytes:
// one band, then NUL bytes past the right edge of the page, which the
// decoder reads to the end without a screen pause.
void writeBigPicture(const VyneRun& vyne, std::uint64_t size = kBigSize) {
    const auto path = vyne.directory.write(std::string{kBigName}, "oooKc1234ooo");
    std::filesystem::resize_file(path, size);
}

// Brings the viewer to the place and returns once it waits there (or, for
// Drawing, once it is well into the picture and far from its end).
::testing::AssertionResult reach(VyneRun& vyne, Place place) {
    if (!vyne.atFilePrompt()) {
        return ::testing::AssertionFailure() << "no file prompt: " << vyne->row(25);
    }
    if (place == Place::HelpPrompt) {
        vyne->type("\r");
        if (!vyne->waitForText(25, 1, kHelpPrompt)) {
            return ::testing::AssertionFailure() << "no help prompt: " << vyne->row(25);
        }
        return ::testing::AssertionSuccess();
    }
    const std::string name{place == Place::Drawing ? kBigName : kPictureName};
    vyne->type(name + "\r");
    if (!vyne->waitForText(1, 1, kFormatPrompt)) {
        return ::testing::AssertionFailure() << "no format prompt: " << vyne->row(1);
    }
    if (place == Place::FormatPrompt) {
        return ::testing::AssertionSuccess();
    }
    vyne->type("\r");
    if (place == Place::Drawing) {
        constexpr std::uint64_t kWellInto = std::uint64_t{1} << 20;
        const std::optional<pid_t> child = onlyChild();
        if (!child) {
            return ::testing::AssertionFailure() << "no child process";
        }
        std::uint64_t position = 0;
        vyne->waitUntil([&] {
            position = openFilePosition(*child, kBigName).value_or(0);
            return position >= kWellInto;
        });
        if (position < kWellInto || position >= kBigSize) {
            return ::testing::AssertionFailure() << "not drawing: at byte " << position;
        }
        return ::testing::AssertionSuccess();
    }
    if (!vyne->waitForText(25, 1, kFirstPause)) {
        return ::testing::AssertionFailure() << "no screen pause: " << vyne->row(25);
    }
    if (place == Place::ScreenPause) {
        return ::testing::AssertionSuccess();
    }
    vyne->type(" ");
    if (!vyne->waitForText(25, 1, kEndPrompt)) {
        return ::testing::AssertionFailure() << "no end prompt: " << vyne->row(25);
    }
    return ::testing::AssertionSuccess();
}

struct EndingAt {
    int signal;
    Place place;
};

// Names the case in test listings.
void PrintTo(const EndingAt& c, std::ostream* out) {
    *out << std::string(sigabbrev_np(c.signal)) + nameOf(c.place);
}

class EndingSignalAt : public ::testing::TestWithParam<EndingAt> {};

TEST_P(EndingSignalAt, RestoresTheTerminalAndEndsByThatSignal) {
    VyneRun vyne;
    writeBigPicture(vyne);
    ASSERT_TRUE(reach(vyne, GetParam().place));
    vyne->sendSignal(GetParam().signal);
    const std::optional<int> status = vyne->waitForExit();
    ASSERT_TRUE(killedBy(status, GetParam().signal)) << describe(status);
    expectTerminalAsBefore(*vyne);
}

std::vector<EndingAt> endingCases() {
    std::vector<EndingAt> cases;
    for (const int signal : {SIGTERM, SIGHUP}) {
        for (const Place place : {Place::HelpPrompt, Place::FormatPrompt, Place::Drawing,
                                  Place::ScreenPause, Place::EndPrompt}) {
            cases.push_back({signal, place});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Places, EndingSignalAt, ::testing::ValuesIn(endingCases()),
                         [](const ::testing::TestParamInfo<EndingAt>& info) {
                             return std::string(sigabbrev_np(info.param.signal)) +
                                    nameOf(info.param.place);
                         });

// A stop signal from outside (Ctrl-Z reaches the viewer as a key) gives the
// terminal back while the viewer is stopped; once it is continued the
// screen comes back as it was and the viewer goes on where it waited.
class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, GivesTheTerminalBackUntilContinued) {
    Launch launch;
    launch.underJobControl = true;
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("PIC");
    ASSERT_TRUE(vyne->waitForText(25, 18, "PIC"));
    const std::optional<pid_t> shell = onlyChild();
    ASSERT_TRUE(shell);
    const std::optional<pid_t> child = onlyChildOf(*shell);
    ASSERT_TRUE(child);

    ::kill(*child, GetParam());
    ASSERT_TRUE(vyne->waitUntil([&] { return processState(*child) == 'T'; }))
        << "not stopped: state " << processState(*child).value_or('?');
    // Until what it wrote before stopping is read: the main screen, the cursor shown.
    EXPECT_TRUE(vyne->waitUntil([&] { return !vyne->alternateScreen() && vyne->cursorVisible(); }));
    expectTerminalAsBefore(*vyne);

    ::kill(*child, SIGCONT);
    ASSERT_TRUE(vyne->waitUntil([&] {
        return vyne->alternateScreen() && vyne->text(25, 1, 20) == "File to display? PIC";
    })) << "not drawn again: "
        << vyne->row(25);
    EXPECT_EQ(vyne->termiosNow().c_lflag & (ECHO | ICANON), 0U) << "raw mode again";
    expectALightCursorColour(vyne->output());
    vyne->type(".FAX\r");
    ASSERT_TRUE(vyne->waitForText(1, 1, kFormatPrompt)) << "the name typed before and after";
    vyne->type("\r ");
    ASSERT_TRUE(vyne->waitForText(25, 1, kEndPrompt)) << vyne->row(25);
    vyne->type("n\r");
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    expectTerminalAsBefore(*vyne);
}

// SIGSTOP cannot be caught and leaves the terminal as it is; once continued
// the viewer draws its screen again over whatever was written meanwhile.
TEST(StopSignal, AfterSigstopTheScreenIsDrawnAgain) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("PIC");
    ASSERT_TRUE(vyne->waitForText(25, 18, "PIC"));
    const std::optional<pid_t> child = onlyChild();
    ASSERT_TRUE(child);
    ::kill(*child, SIGSTOP);
    ASSERT_TRUE(vyne->waitUntil([&] { return processState(*child) == 'T'; }));
    vyne->otherProgramWrites("\x1b[2J\x1b[25;1Hshell$ ");
    ASSERT_TRUE(vyne->waitForText(25, 1, "shell$ "));

    ::kill(*child, SIGCONT);
    ASSERT_TRUE(vyne->waitForText(25, 1, "File to display? PIC")) << vyne->row(25);
    EXPECT_TRUE(vyne->screenContains("Vers")) << "the banner is drawn again";
    vyne->type(kCtrlC);
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), kExitBreak));
    expectTerminalAsBefore(*vyne);
}

// Continued while the shell has the terminal ("bg"), the viewer leaves the
// terminal alone and stops again, until it is given the terminal ("fg").
TEST(StopSignal, ContinuedInTheBackgroundStopsAgainUntilInTheForeground) {
    Launch launch;
    launch.underJobControl = true;
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne.atFilePrompt());
    const std::optional<pid_t> shell = onlyChild();
    ASSERT_TRUE(shell);
    const std::optional<pid_t> child = onlyChildOf(*shell);
    ASSERT_TRUE(child);
    ::kill(*child, SIGTSTP);
    ASSERT_TRUE(vyne->waitUntil([&] { return processState(*child) == 'T'; }));
    vyne->shellTakesTheTerminal();
    ASSERT_TRUE(vyne->waitUntil([&] { return vyne->foregroundGroup() == *shell; }));
    // Counted once all it wrote on its way to the stop has come.
    ASSERT_TRUE(vyne->waitUntilSettled());
    const std::size_t before = vyne->output().size();

    ::kill(*child, SIGCONT);
    vyne->readFor(300ms);
    EXPECT_TRUE(vyne->waitUntil([&] { return processState(*child) == 'T'; }))
        << "stopped again: state " << processState(*child).value_or('?');
    EXPECT_EQ(vyne->output().size(), before) << "nothing written from the background";
    expectTerminalAsBefore(*vyne);

    vyne->shellGivesTheTerminalToTheJob();
    ASSERT_TRUE(vyne->waitUntil([&] { return vyne->foregroundGroup() == *child; }));
    ::kill(*child, SIGCONT);
    ASSERT_TRUE(vyne->waitUntil([&] {
        return vyne->alternateScreen() && vyne->text(25, 1, 17) == "File to display? ";
    })) << "not drawn again: "
        << vyne->row(25);
    vyne->type(std::string{kPictureName} + "\r");
    ASSERT_TRUE(vyne->waitForText(1, 1, kFormatPrompt));
    vyne->type(kCtrlC);
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), kExitBreak));
    expectTerminalAsBefore(*vyne);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// SIGINT raises the break flag; a line input reads it as Ctrl-C and ends
// with "*Break*": a line break, the text, a line break.
struct BreakAt {
    Place place;
    int breakRow;         // where "*Break*" stands once both line breaks are made
    std::string lastRow;  // what row 25 keeps
};

// Names the case in test listings.
void PrintTo(const BreakAt& c, std::ostream* out) { *out << nameOf(c.place); }

class InterruptAtALinePrompt : public ::testing::TestWithParam<BreakAt> {};

TEST_P(InterruptAtALinePrompt, EndsWithBreakAndStatus130) {
    VyneRun vyne;
    ASSERT_TRUE(reach(vyne, GetParam().place));
    vyne->sendSignal(SIGINT);
    const std::optional<int> status = vyne->waitForExit();
    ASSERT_TRUE(exitedWith(status, kExitBreak)) << describe(status);
    const std::vector<std::string>& screen = vyne->alternateScreenAtExit();
    ASSERT_EQ(screen.size(), 25U);
    EXPECT_EQ(screen[static_cast<std::size_t>(GetParam().breakRow - 1)], paddedRow(kBreakReport));
    EXPECT_TRUE(screen[24].starts_with(GetParam().lastRow)) << screen[24];
    expectOnlyTheReportShownAgain(*vyne, kBreakReport);
    expectTerminalAsBefore(*vyne);
}

INSTANTIATE_TEST_SUITE_P(Prompts, InterruptAtALinePrompt,
                         ::testing::Values(
                             // The prompt on row 1: the line breaks go to rows 2 and 3.
                             BreakAt{Place::FormatPrompt, 2, blanks(80)},
                             // On row 25 each line break scrolls rows 1 to 24 and
                             // stays on row 24, so the second lifts the text to 23;
                             // row 25 keeps the prompt.
                             BreakAt{Place::EndPrompt, 23, std::string{kEndPrompt}}),
                         [](const ::testing::TestParamInfo<BreakAt>& info) {
                             return nameOf(info.param.place);
                         });

// Where a single key is awaited, the break is a key other than Esc.
TEST(InterruptAtAKeyWait, AtTheHelpPromptGoesOnToTheListing) {
    VyneRun vyne;
    ASSERT_TRUE(reach(vyne, Place::HelpPrompt));
    vyne->sendSignal(SIGINT);
    ASSERT_TRUE(vyne->waitForText(1, 1, kPictureEntry)) << vyne->row(1);
    ASSERT_TRUE(vyne.atFilePrompt()) << "the break was taken: the prompt waits";
    vyne->readFor(200ms);
    EXPECT_TRUE(vyne.atFilePrompt());
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kHelpPrompt));
    vyne->type(kEscape);
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    expectTerminalAsBefore(*vyne);
}

TEST(InterruptAtAKeyWait, AtAScreenPauseGoesOnLikeAnyKeyButEsc) {
    VyneRun vyne;
    ASSERT_TRUE(reach(vyne, Place::ScreenPause));
    vyne->sendSignal(SIGINT);
    ASSERT_TRUE(vyne->waitForText(25, 1, kEndPrompt)) << vyne->row(25);
    vyne->readFor(200ms);
    EXPECT_TRUE(vyne->waitForText(25, 1, kEndPrompt)) << "the end prompt waits for an answer";
    vyne->type("n\r");
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    expectTerminalAsBefore(*vyne);
}

TEST(InterruptAtAKeyWait, DuringDrawingTheNextScreenPauseGoesOnByItself) {
    VyneRun vyne;
    writeBigPicture(vyne);
    ASSERT_TRUE(reach(vyne, Place::Drawing));
    vyne->sendSignal(SIGINT);
    ASSERT_TRUE(vyne->waitForText(25, 1, kBigEndPrompt, kDrawingPatience)) << vyne->row(25);
    EXPECT_NE(vyne->row(1).find_first_not_of(' '), std::string::npos) << "the band is drawn";
    vyne->type("n\r");
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    expectTerminalAsBefore(*vyne);
}

// While a picture without a screen pause is read, the terminal is sent the
// page as it is drawn: the band shows and the format prompt is gone long
// before the end of the file.
TEST(Drawing, APictureWithoutAPauseIsShownAsItIsRead) {
    constexpr std::uint64_t kHugeSize = std::uint64_t{8} << 30;
    VyneRun vyne;
    writeBigPicture(vyne, kHugeSize);
    ASSERT_TRUE(reach(vyne, Place::Drawing));
    EXPECT_TRUE(vyne->waitUntil([&] {
        return vyne->row(1).find_first_not_of(' ') != std::string::npos &&
               vyne->row(1).find("Format?") == std::string::npos;
    })) << vyne->row(1);
    const std::optional<pid_t> child = onlyChild();
    ASSERT_TRUE(child.has_value());
    const std::optional<std::uint64_t> position = openFilePosition(*child, kBigName);
    ASSERT_TRUE(position.has_value()) << "the picture is read to its end already";
    EXPECT_LT(*position, kHugeSize);
    EXPECT_EQ(vyne->row(25).find_first_not_of(' '), std::string::npos) << vyne->row(25);
    // An ending signal in the middle of it ends the program within 100 ms.
    const auto sent = std::chrono::steady_clock::now();
    vyne->sendSignal(SIGTERM);
    ASSERT_TRUE(killedBy(vyne->waitForExit(), SIGTERM));
    EXPECT_LE(std::chrono::steady_clock::now() - sent, 100ms);
    expectTerminalAsBefore(*vyne);
}

// While the window is smaller than 80 x 25 a one-line notice stands in for
// the screen; keys typed meanwhile wait, and once the window is large
// enough again the whole screen comes back.
constexpr int kSmallRows = 10;
constexpr int kSmallColumns = 40;

bool showsTheNotice(PtyTerminal& terminal) {
    return terminal.waitUntil([&] {
        return terminal.row(1).find("80 x 25") != std::string::npos &&
               writtenRows(terminal, kSmallRows).size() == 1;
    });
}

TEST(WindowSize, ShrunkAtAScreenPauseTheNoticeShowsAndThePictureComesBack) {
    VyneRun vyne;
    ASSERT_TRUE(reach(vyne, Place::ScreenPause));

    vyne->resize(kSmallRows, kSmallColumns);
    ASSERT_TRUE(showsTheNotice(*vyne)) << vyne->row(1);
    vyne->resize(25, 80);
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << vyne->row(25);
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(vyne->text(row, 2, 2), "██") << "row " << row;
    }

    vyne->resize(kSmallRows, kSmallColumns);
    ASSERT_TRUE(showsTheNotice(*vyne)) << vyne->row(1);
    vyne->type(" ");
    vyne->readFor(200ms);
    EXPECT_TRUE(showsTheNotice(*vyne)) << "the pause waits while the window is small";
    vyne->resize(25, 80);
    ASSERT_TRUE(vyne->waitForText(25, 1, kEndPrompt)) << "the key typed meanwhile went on";
    EXPECT_EQ(vyne->text(3, 2, 2), "██") << "the picture stays behind the end prompt";
    vyne->type("n\r");
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    expectTerminalAsBefore(*vyne);
}

TEST(WindowSize, ShrunkDuringALineInputKeepsEveryKeyTyped) {
    VyneRun vyne;
    ASSERT_TRUE(reach(vyne, Place::FormatPrompt));
    vyne->type("3");
    ASSERT_TRUE(vyne->waitForText(1, 1, std::string{kFormatPrompt} + "3"));

    vyne->resize(kSmallRows, kSmallColumns);
    ASSERT_TRUE(showsTheNotice(*vyne)) << vyne->row(1);
    vyne->type(std::string{kBackspace} + "2");
    vyne->readFor(200ms);
    EXPECT_TRUE(showsTheNotice(*vyne));
    vyne->resize(25, 80);
    const std::string answered = std::string{kFormatPrompt} + "2";
    EXPECT_TRUE(vyne->waitUntil([&] { return vyne->row(1) == paddedRow(answered); }))
        << vyne->row(1);

    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << vyne->row(25);
    // Format 2 draws every other column, so pixel columns 16 to 23 stay dark.
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(vyne->text(row, 3, 1), " ") << "row " << row;
    }
    vyne->type(" n\r");
    ASSERT_TRUE(exitedWith(vyne->waitForExit(), 0));
    expectTerminalAsBefore(*vyne);
}

}  // namespace
}  // namespace vyne::e2e
