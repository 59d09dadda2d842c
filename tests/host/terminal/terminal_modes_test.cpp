// The modes a session switches on, on a pseudo-terminal: switched off in
// reverse order, by the session's end and by a signal that ends the program.
#include "host/terminal/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "support/pseudo_terminal.h"

namespace vyne::host {
namespace {

// Runs TerminalModes together with SignalRestore on a pseudo-terminal and reads back the bytes
// they write and the settings they leave. Short marker strings take the place of real on and off
// sequences, so the order of switching shows in the text. The SignalRestore is made first and
// handed to the modes. Undoing is checked for an explicit restore, for the end of the object's
// life, and for a signal that kills a forked child while the parent looks on.
class Pty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty_.open()); }

    std::string written() const { return pty_.written(); }
    // What was written, waiting until at least as much as `expected` came.
    std::string writtenLike(std::string_view expected) const {
        // Just the length of what is expected counts for the wait, so wrong text of that length
        // still comes back to be compared.
        return pty_.written(expected.size());
    }
    termios now() const { return pty_.settings(); }
    static bool same(const termios& a, const termios& b) {
        return testing::sameTerminalSettings(a, b);
    }

    testing::PseudoTerminal pty_;
    const int slave_ = pty_.terminal();
    const termios before_ = pty_.settings();
};

TEST_F(Pty, RawModeTurnsOffEchoLineEditingAndSignalKeys) {
    SignalRestore emergency(slave_, slave_);
    TerminalModes modes(slave_, slave_, emergency);
    modes.enterRawMode();
    const termios raw = now();
    // With these off, Ctrl-C comes as a byte rather than a signal, Return as a carriage return,
    // and Ctrl-S does not stop the output.
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0U);
    // A read blocks until at least one byte is there, without a timer.
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST_F(Pty, ModesAreSwitchedOffInReverseOrder) {
    SignalRestore emergency(slave_, slave_);
    TerminalModes modes(slave_, slave_, emergency);
    modes.enterRawMode();
    modes.switchOn("<A>", "<a>");
    modes.switchOn("<B>", "<b>");
    constexpr std::string_view kOn = "<A><B>";
    EXPECT_EQ(writtenLike(kOn), kOn);
    modes.restore();
    constexpr std::string_view kOff = "<b><a>";
    EXPECT_EQ(writtenLike(kOff), kOff);
    EXPECT_TRUE(same(now(), before_));
}

TEST_F(Pty, TheEndOfTheModesRestoresTheTerminal) {
    {
        SignalRestore emergency(slave_, slave_);
        TerminalModes modes(slave_, slave_, emergency);
        modes.enterRawMode();
        modes.switchOn("<A>", "<a>");
    }
    constexpr std::string_view kOnAndOff = "<A><a>";
    EXPECT_EQ(writtenLike(kOnAndOff), kOnAndOff);
    EXPECT_TRUE(same(now(), before_));
}

struct SignalCase {
    int signal;
    bool crash;  // raised by a fault of the program's own rather than sent
};

class ModesUnderSignal : public Pty, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(ModesUnderSignal, WritesThePreparedRestoreAndSetsTheSavedTermios) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor of these runs in the child, as the signal or _exit ends it, so the restore
        // seen below has to come from the signal's handling.
        SignalRestore emergency(slave_, slave_);
        TerminalModes modes(slave_, slave_, emergency);
        modes.enterRawMode();
        modes.switchOn("<A>", "<a>");
        modes.switchOn("<B>", "<b>");
        if (GetParam().crash) {
            // A page without access: the write to it faults for real, before the raise is reached.
            void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        }
        ::raise(GetParam().signal);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    const std::string out = written();
    // Only the end is compared because the strings that switched the modes on come before it.
    EXPECT_TRUE(out.ends_with("<b><a>")) << ::testing::PrintToString(out);
    EXPECT_TRUE(same(now(), before_));
}

INSTANTIATE_TEST_SUITE_P(Signals, ModesUnderSignal,
                         ::testing::Values(SignalCase{SIGTERM, false}, SignalCase{SIGHUP, false},
                                           SignalCase{SIGQUIT, false}, SignalCase{SIGABRT, false},
                                           SignalCase{SIGSEGV, true}));

}  // namespace
}  // namespace vyne::host
