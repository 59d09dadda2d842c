// Every way the program ends, and the terminal as it is left afterwards:
// the alternate screen left, the cursor shown, the pty's settings as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <map>
#include <regex>
#include <utility>

#include "e2e/terminal_state.h"
#include "e2e/vyne_run.h"
#include "support/child_program.h"

namespace vyne::e2e {
namespace {

// Whether a row of the screen holds the text and nothing else.
bool anyRowIsOnly(const std::vector<std::string>& rows, std::string_view text) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return isOnlyText(row, text); });
}

// The program ended normally: status 0 and the terminal as before.
void expectNormalEnd(PtyTerminal& terminal) {
    const std::optional<int> status = terminal.waitForExit();
    ASSERT_TRUE(exitedWith(status, 0)) << describe(status);
    expectTerminalAsBefore(terminal);
}

// A break ended the program: status 130, the break report on the screen it
// was made on and shown again alone, and the terminal as before.
void expectBreakEnd(PtyTerminal& terminal) {
    const std::optional<int> status = terminal.waitForExit();
    ASSERT_TRUE(exitedWith(status, kExitBreak)) << describe(status);
    EXPECT_TRUE(anyRowIsOnly(terminal.alternateScreenAtExit(), kBreakReport));
    expectOnlyTheReportShownAgain(terminal, kBreakReport);
    expectTerminalAsBefore(terminal);
}

TEST(Endings, MissingFileEndsWithTheFailureReportAndStatusOne) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("NOFILE.FAX\r");
    // On the cleared graphics screen, from the row below the cursor; shown
    // again on stderr.
    constexpr int kReportRow = 2;
    expectFailureEnd(*vyne, "File not found", kReportRow);
}

// vyne FILE: the banner and the file prompt left out, the dialogue starts at
// the format prompt for a host path of any name and goes on as after a
// typed name.
TEST(Endings, AFileOnTheCommandLineStartsAtTheFormatPrompt) {
    testing::TempDirectory elsewhere;
    const std::string name = "A picture, not 8.3.fax";
    elsewhere.write(name, litBlockPicture());
    Launch launch;
    launch.arguments = {(elsewhere.path() / name).string()};
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne->waitForText(1, 1, kFormatPrompt));
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(vyne->row(row).find_first_not_of(' '), std::string::npos) << "row " << row;
    }
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause));
    vyne->type(" ");
    ASSERT_TRUE(vyne->waitForText(25, 1, "End [" + name + "] Do you want to see another file"));
    vyne->type("y\r");
    ASSERT_TRUE(vyne.atFilePrompt());
    // The current drive is the working directory, which holds PIC.FAX.
    vyne->type(std::string{kPictureName} + "\r\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause));
    vyne->type(" n\r");
    expectNormalEnd(*vyne);
}

TEST(Endings, AFileOnTheCommandLineThatCannotBeOpenedEndsAsATypedName) {
    Launch launch;
    launch.arguments = {"/no/such/directory/picture.fax"};
    VyneRun vyne(launch);
    constexpr int kReportRow = 2;
    expectFailureEnd(*vyne, "File not found", kReportRow);
}

TEST(Endings, CtrlCTypedAtAPromptEndsWithBreakAndStatus130) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("ab");
    vyne->type(kCtrlC);
    expectBreakEnd(*vyne);
}

TEST(Endings, SigintActsAsABreakAtTheNextKeyRead) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->sendSignal(SIGINT);
    expectBreakEnd(*vyne);
}

TEST(Endings, EscAtTheHelpPromptEndsNormally) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kHelpPrompt));
    vyne->type(kEscape);
    expectNormalEnd(*vyne);
}

TEST(Endings, NoAtTheEndPromptEndsNormallyFromGraphicsMode) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type(std::string{kPictureName} + "\r\r");
    ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause));
    vyne->type(" n\r");
    expectNormalEnd(*vyne);
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalAndEndsByTheSignal) {
    VyneRun vyne;
    ASSERT_TRUE(vyne.atFilePrompt());
    vyne->type("abc");
    ASSERT_TRUE(vyne->waitForText(25, 18, "abc"));
    vyne->sendSignal(GetParam());
    const std::optional<int> status = vyne->waitForExit();
    ASSERT_TRUE(killedBy(status, GetParam())) << describe(status);
    expectTerminalAsBefore(*vyne);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         // Every signal whose default action ends a process.
                         ::testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,
                                           SIGFPE, SIGILL, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                           SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP, SIGPIPE,
                                           SIGIO, SIGPWR, SIGSTKFLT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// The last change the output makes to each private mode: "h" set, "l"
// reset, "s" saved, "r" restored to what was saved.
std::map<std::string, char> lastPrivateModeChanges(const std::string& output) {
    static const std::regex change("\x1b\\[\\?([0-9;]+)([hlsr])");
    std::map<std::string, char> last;
    for (auto match = std::sregex_iterator(output.begin(), output.end(), change);
         match != std::sregex_iterator(); ++match) {
        std::string modes = (*match)[1].str();
        const char action = (*match)[2].str()[0];
        for (std::size_t at = 0; at <= modes.size();) {
            const std::size_t end = std::min(modes.find(';', at), modes.size());
            last[modes.substr(at, end - at)] = action;
            at = end + 1;
        }
    }
    return last;
}

struct ModesCase {
    const char* name;
    bool sixelTerminal;
    int signal;  // 0: the user quits
};

void PrintTo(const ModesCase& c, std::ostream* out) { *out << c.name; }

class PrivateModes : public ::testing::TestWithParam<ModesCase> {};

// Every private mode the program switches on is switched off or restored
// again, however it ends (the cursor's, switched on at the end, apart).
TEST_P(PrivateModes, AreAllPutBackAtTheEnd) {
    constexpr std::string_view kCursorMode{"25"};
    Launch launch;
    launch.sixelTerminal = GetParam().sixelTerminal;
    VyneRun vyne(launch);
    ASSERT_TRUE(vyne.atFilePrompt());
    const std::size_t before = vyne->output().size();
    vyne->type(std::string{kPictureName} + "\r\r");
    if (GetParam().sixelTerminal) {
        // The pause's text is in the image there, not in the cells.
        constexpr std::string_view kSixelStart{"\x1bP"};
        ASSERT_TRUE(vyne->waitUntil(
            [&] { return vyne->output().find(kSixelStart, before) != std::string::npos; }));
        // The rest of the page's images, up to the pause.
        ASSERT_TRUE(vyne->waitUntilSettled());
    } else {
        ASSERT_TRUE(vyne->waitForText(25, 1, kFirstPause)) << vyne->row(25);
    }
    expectALightCursorColour(vyne->output());
    if (GetParam().signal != 0) {
        vyne->sendSignal(GetParam().signal);
        EXPECT_TRUE(killedBy(vyne->waitForExit(), GetParam().signal));
    } else {
        vyne->type(kEscape);
        vyne->type("n\r");
        EXPECT_TRUE(exitedWith(vyne->waitForExit(), 0));
    }
    const std::map<std::string, char> last = lastPrivateModeChanges(vyne->output());
    EXPECT_TRUE(last.count("1049")) << "the alternate screen was used";
    for (const auto& [mode, action] : last) {
        if (mode != kCursorMode) {
            EXPECT_TRUE(action == 'l' || action == 'r') << "mode ?" << mode << " left " << action;
        }
    }
    expectTerminalAsBefore(*vyne);
}

INSTANTIATE_TEST_SUITE_P(Ends, PrivateModes,
                         ::testing::Values(ModesCase{"SymbolsQuit", false, 0},
                                           ModesCase{"SymbolsTerm", false, SIGTERM},
                                           ModesCase{"SixelQuit", true, 0},
                                           ModesCase{"SixelTerm", true, SIGTERM},
                                           ModesCase{"SixelHangUp", true, SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Endings, AWindowGrownAtStartUpIsGivenBackItsSize) {
    VyneRun vyne(Launch::ofSize(24, 90));
    ASSERT_TRUE(vyne->waitForScreenText("80 x 25"));
    EXPECT_NE(vyne->output().find("\x1b[8;25;90t"), std::string::npos);
    vyne->type(kCtrlC);
    ASSERT_TRUE(vyne->waitForExit());
    EXPECT_NE(vyne->output().find("\x1b[8;24;90t"), std::string::npos);
    expectTerminalAsBefore(*vyne);
}

TEST(Endings, WithoutATerminalVyneRefusesToStartWithStatusTwo) {
    std::array<int, 2> errors{};
    ASSERT_EQ(::pipe(errors.data()), 0);
    testing::ChildLaunch launch;
    launch.words = {VYNE_BINARY};
    // No desktop either, or the viewer would open its window instead.
    launch.environment = testing::environmentWithout({"DISPLAY=", "WAYLAND_DISPLAY="});
    launch.input = testing::ChildStream::nothing();
    launch.output = testing::ChildStream::descriptorOf(errors[1]);
    launch.error = testing::ChildStream::descriptorOf(errors[1]);
    testing::ChildProgram child(std::move(launch));
    ASSERT_EQ(child.startError(), 0);
    ::close(errors[1]);

    std::string message;
    std::array<char, 256> bytes{};
    pollfd in{errors[0], POLLIN, 0};
    while (::poll(&in, 1, static_cast<int>(kPatience.count())) > 0) {
        const ssize_t count = ::read(errors[0], bytes.data(), bytes.size());
        if (count <= 0) {
            break;
        }
        message.append(bytes.data(), static_cast<std::size_t>(count));
    }
    ::close(errors[0]);
    const int status = child.wait();
    EXPECT_TRUE(exitedWith(status, kExitNotATerminal)) << describe(status);
    EXPECT_NE(message.find("terminal"), std::string::npos) << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << "no escape sequence written";
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one line";
}

}  // namespace
}  // namespace vyne::e2e
