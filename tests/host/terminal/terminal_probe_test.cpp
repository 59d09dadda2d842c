// Probing a terminal on a pseudo-terminal whose other end answers as told.
#include "host/terminal/terminal_probe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <thread>

#include "support/pseudo_terminal.h"

namespace vyne::host {
namespace {

using namespace std::chrono_literals;

// Fixture that runs probeTerminal on the slave end of a pseudo-terminal while a thread plays the
// terminal on the master end. A test that wants answers calls answerWith before probe; what the
// probe asked is left in queries_.
class ProbedPty : public ::testing::Test {
protected:
    ProbedPty() {
        EXPECT_TRUE(pty_.open());
        // In raw mode the answers reach the probe byte by byte. In line mode the kernel would hold
        // them back until a newline, and echo would send them back to the master, among the
        // queries.
        termios raw = pty_.settings();
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    // For a test that ends before probe has joined the thread: destroying a joinable std::thread
    // calls std::terminate, and the thread still uses this fixture's members.
    ~ProbedPty() override {
        if (terminal_.joinable()) {
            terminal_.join();
        }
    }

    // The terminal's side: reads the queries until the last one, CSI c,
    // then answers.
    void answerWith(std::string answer) {
        terminal_ = std::thread([this, answer = std::move(answer)] {
            std::array<char, 256> bytes{};
            pollfd in{master_, POLLIN, 0};
            // The queries may come in several reads, so the search runs over all that has been
            // collected. Two seconds of silence or a failed read also end the loop, and the answer
            // is written even then.
            while (queries_.find("\x1b[c") == std::string::npos && ::poll(&in, 1, 2000) > 0) {
                const ssize_t count = ::read(master_, bytes.data(), bytes.size());
                if (count <= 0) {
                    break;
                }
                queries_.append(bytes.data(), static_cast<std::size_t>(count));
            }
            [[maybe_unused]] const ssize_t written = ::write(master_, answer.data(), answer.size());
        });
    }

    ProbeResult probe(const TerminalEnvironment& environment, std::chrono::milliseconds limit) {
        KeyDecoder decoder(Charset::Utf8);
        ProbeResult result = probeTerminal(slave_, slave_, environment, decoder, limit);
        // queries_ has no lock: the join is what lets a test read it after probe returns.
        if (terminal_.joinable()) {
            terminal_.join();
        }
        return result;
    }

    testing::PseudoTerminal pty_;
    const int master_ = pty_.master();
    const int slave_ = pty_.terminal();
    std::string queries_;
    std::thread terminal_;
};

TerminalEnvironment plainXterm() {
    TerminalEnvironment environment;
    environment.term = "xterm";
    return environment;
}

TEST_F(ProbedPty, CollectsTheAnswersAndKeepsTheKeysTypedMeanwhile) {
    // One key before the answers and one between them. The cell size comes height first, so
    // 6;20;10 is 20 high and 10 wide; the 4 among the attributes stands for sixel.
    answerWith("a\x1b[6;20;10tb\x1b[?62;4c");
    const ProbeResult result = probe(plainXterm(), 5s);
    EXPECT_TRUE(result.answers.primaryAttributes);
    EXPECT_TRUE(result.answers.sixel);
    ASSERT_TRUE(result.answers.cellPixels);
    EXPECT_EQ(result.answers.cellPixels->width, 10);
    EXPECT_EQ(result.answers.cellPixels->height, 20);
    const std::vector<DecodedInput> typed{{InputKind::Key, Key::character('a'), {}},
                                          {InputKind::Key, Key::character('b'), {}}};
    EXPECT_EQ(result.typedAhead, typed);
}

TEST_F(ProbedPty, AsksForTheCellSizeAndTheAttributesLast) {
    answerWith("\x1b[?1;2c");
    probe(plainXterm(), 5s);
    EXPECT_NE(queries_.find("\x1b[16t"), std::string::npos);
    EXPECT_NE(queries_.find("\x1b[?2;1;0S"), std::string::npos) << "the largest sixel image";
    EXPECT_TRUE(queries_.ends_with("\x1b[c"));
    // A missing kitty query fails here too, since npos is less than no position.
    EXPECT_LT(queries_.find("\x1b_G"), queries_.find("\x1b[c")) << "the kitty query first";
}

TEST_F(ProbedPty, NoKittyQueryOnTheLinuxConsole) {
    answerWith("\x1b[?6c");
    TerminalEnvironment console;
    console.term = "linux";
    probe(console, 5s);
    EXPECT_EQ(queries_.find("\x1b_G"), std::string::npos);
}

TEST_F(ProbedPty, TheLargestSixelImageIsAnAnswerNotAKey) {
    answerWith("\x1b[?2;0;1000;1000S\x1b[?62;4c");
    const ProbeResult result = probe(plainXterm(), 5s);
    ASSERT_TRUE(result.answers.largestSixel);
    EXPECT_EQ(result.answers.largestSixel->width, 1000);
    EXPECT_TRUE(result.typedAhead.empty());
}

TEST_F(ProbedPty, ATerminalAnsweringTheKittyQueryAndSixelGetsKitty) {
    // Kitty's OK comes first, then attributes with sixel among them, so the choice below is
    // between two kinds that both work.
    answerWith("\x1b_Gi=31;OK\x1b\\\x1b[?62;4c");
    const ProbeResult result = probe(plainXterm(), 5s);
    EXPECT_TRUE(result.answers.kittyGraphics);
    EXPECT_TRUE(result.answers.sixel);
    EXPECT_EQ(chooseGraphics(plainXterm(), result.answers), GraphicsKind::Kitty);
}

TEST_F(ProbedPty, ASilentTerminalGetsNoAnswersAndTheWaitEnds) {
    // No answerWith, so no thread: only the 100 ms limit can end the wait.
    const ProbeResult result = probe(plainXterm(), 100ms);
    EXPECT_FALSE(result.answers.primaryAttributes);
    EXPECT_EQ(chooseGraphics(plainXterm(), result.answers), GraphicsKind::Symbols);
}

TEST_F(ProbedPty, InsideAMultiplexerNothingIsAsked) {
    TerminalEnvironment tmux = plainXterm();
    tmux.multiplexer = true;
    probe(tmux, 100ms);
    pollfd in{master_, POLLIN, 0};
    // Zero means the 50 ms passed with nothing to read; no thread was started that could have
    // taken the bytes first.
    EXPECT_EQ(::poll(&in, 1, 50), 0) << "nothing written to the terminal";
}

}  // namespace
}  // namespace vyne::host
