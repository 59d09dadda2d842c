// The terminal's event pump and the keyboard over it, reading a pipe in
// place of a terminal.
#include "host/terminal/terminal_event_pump.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/scan_codes.h"
#include "support/key_text.h"

namespace vyne::host {
namespace {

using namespace std::chrono_literals;

// Checks a TerminalEventPump and the PumpedKeyboard over it by writing bytes into a pipe and
// sending signals to the test's own process. What the pump reads comes back as keys from wait or
// poll, or as calls on the fixture, which is itself the pump's target and records beeps, resizes
// and answers. Signals take a second path and have to wake a wait just as input does. Delayed
// input comes from a helper thread, and CPU time is measured for the calling thread alone, so it
// tells a sleeping wait from a spinning one.
std::chrono::nanoseconds threadCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Counts what the pump hands to the display.
class CountingTarget : public TerminalEventTarget {
public:
    bool holdsGrid() const override { return holdsGrid_.load(); }
    bool offersWindow() const override { return offersWindow_; }
    void resize(WindowSize /*size*/) override {
        ++resizes_;
        resizedAt_.push_back(std::chrono::steady_clock::now());
        if (onResize_) {
            onResize_();
        }
    }
    void answered(std::string_view answer) override { answers_.emplace_back(answer); }
    void beep() override { ++beeps_; }

    int beeps_ = 0;
    int resizes_ = 0;
    std::vector<std::chrono::steady_clock::time_point> resizedAt_;
    std::function<void()> onResize_;
    std::vector<std::string> answers_;
    std::atomic<bool> holdsGrid_{true};
    bool offersWindow_ = false;
};

class PipeKeyboard : public ::testing::Test, public CountingTarget {
protected:
    // The pump is made in the body because it needs the pipe's read end; the fixture itself is the
    // target it reports to.
    PipeKeyboard() {
        EXPECT_EQ(::pipe2(pipe_.data(), O_CLOEXEC), 0);
        pump_ = std::make_unique<TerminalEventPump>(pipe_[0], pipe_[0], KeyDecoder(Charset::Utf8),
                                                    signals_, keys_, *this);
        keyboard_ = std::make_unique<PumpedKeyboard>(*pump_, keys_);
    }
    ~PipeKeyboard() override {
        // Joined before anything is closed: the typist may still use the pipe and the test's
        // members, and destroying a std::thread that is still joinable ends the program.
        if (typist_.joinable()) {
            typist_.join();
        }
        ::close(pipe_[0]);
        closeInput();
    }

    void type(std::string_view bytes) {
        ASSERT_EQ(::write(pipe_[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void closeInput() {
        if (pipe_[1] >= 0) {
            ::close(pipe_[1]);
            // Marks the end as closed, so that the destructor does not close it a second time
            // after a test has.
            pipe_[1] = -1;
        }
    }
    // Runs what after a while on another thread, while the test waits.
    void later(std::function<void()> what) {
        typist_ = std::thread([what = std::move(what)] {
            std::this_thread::sleep_for(150ms);
            what();
        });
    }

    std::array<int, 2> pipe_{-1, -1};
    SignalEvents signals_;
    KeyQueue keys_;
    std::unique_ptr<TerminalEventPump> pump_;
    std::unique_ptr<PumpedKeyboard> keyboard_;
    std::thread typist_;
};

TEST_F(PipeKeyboard, WaitSleepsUntilAKeyArrives) {
    later([this] { type("k"); });
    const auto cpuBefore = threadCpuTime();
    const Key key = keyboard_->wait();
    // The key comes after about 150 ms, so a loop without sleep would burn far more than the 20 ms
    // allowed.
    const auto cpuUsed = threadCpuTime() - cpuBefore;
    EXPECT_EQ(key, "k");
    EXPECT_LT(cpuUsed, 20ms) << "waiting must not spin";
}

TEST_F(PipeKeyboard, SigintWakesTheWaitAndRaisesTheBreakFlag) {
    later([] { ::kill(::getpid(), SIGINT); });
    const auto cpuBefore = threadCpuTime();
    EXPECT_EQ(keyboard_->wait(), "");
    EXPECT_LT(threadCpuTime() - cpuBefore, 20ms);
    EXPECT_TRUE(keyboard_->takeBreak());
    EXPECT_FALSE(keyboard_->takeBreak()) << "taking the flag clears it";
}

TEST_F(PipeKeyboard, WaitWithTheBreakFlagRaisedReturnsAtOnce) {
    ::kill(::getpid(), SIGINT);
    // No byte is typed in this test, so a wait that overlooked a flag raised beforehand would not
    // return.
    EXPECT_EQ(keyboard_->wait(), "");
    EXPECT_TRUE(keyboard_->takeBreak());
}

TEST_F(PipeKeyboard, ALoneEscArrivesAfterItsPause) {
    type("\x1b");
    // Esc also begins longer sequences such as those of the arrow keys, so it counts as a key only
    // once nothing has followed it.
    EXPECT_EQ(keyboard_->wait(), textOf(kEscape));
}

TEST_F(PipeKeyboard, PollReturnsAtOnceWithWhatWaits) {
    EXPECT_EQ(keyboard_->poll(), "");
    type(
        "\x1b[D"
        "a");
    EXPECT_EQ(keyboard_->poll(), Key::extended(scan::kLeft));
    EXPECT_EQ(keyboard_->poll(), "a");
    EXPECT_EQ(keyboard_->poll(), "");
}

TEST_F(PipeKeyboard, ARefusedCharacterBeepsAndTheNextKeyComes) {
    // The literal is split because the hex escape would otherwise take the a as a further digit.
    type(
        "\xe2\x82\xac"
        "a");
    EXPECT_EQ(keyboard_->wait(), "a");
    EXPECT_EQ(beeps_, 1);
}

TEST_F(PipeKeyboard, TerminalAnswersAreNoKeysAndArePassedOn) {
    type(
        "\x1b[?62;4c"
        "\x1b[6;16;8t"
        "z");
    EXPECT_EQ(keyboard_->wait(), "z");
    EXPECT_EQ(beeps_, 0);
    EXPECT_EQ(answers_, (std::vector<std::string>{"\x1b[?62;4c", "\x1b[6;16;8t"}));
}

TEST_F(PipeKeyboard, InputDecodedEarlierComesFirst) {
    pump_->queue(
        {{InputKind::Key, Key::character('p'), {}}, {InputKind::Answer, {}, "\x1b[?1;2c"}});
    type("q");
    EXPECT_EQ(keyboard_->wait(), "p");
    EXPECT_EQ(keyboard_->wait(), "q");
}

TEST_F(PipeKeyboard, KeysWaitWhileTheTerminalIsTooSmallAllButCtrlC) {
    holdsGrid_ = false;
    type("ab\x03");
    // Ctrl-C overtakes the a and b typed before it; they are held, in order, until the grid fits.
    EXPECT_EQ(keyboard_->poll(), textOf(kCtrlC));
    EXPECT_EQ(keyboard_->poll(), "");
    holdsGrid_ = true;
    EXPECT_EQ(keyboard_->wait(), "a");
    EXPECT_EQ(keyboard_->wait(), "b");
}

// Where the notice offers the window, W typed while the terminal is too
// small asks for it: the wait returns without a key, and the keys typed
// around it stay behind. Without the offer, or once the grid fits, W is a key.
TEST_F(PipeKeyboard, WWhileTooSmallTakesTheWindowWhereItIsOffered) {
    holdsGrid_ = false;
    offersWindow_ = true;
    type("aWb");
    EXPECT_EQ(keyboard_->wait(), "");
    EXPECT_TRUE(keys_.handOverAsked());
    holdsGrid_ = true;
    EXPECT_EQ(keyboard_->poll(), "a");
    EXPECT_EQ(keyboard_->poll(), "b");
    EXPECT_EQ(keyboard_->poll(), "");
}

TEST_F(PipeKeyboard, WIsAKeyWithoutTheOfferOrWhileTheGridFits) {
    holdsGrid_ = false;
    type("w");
    // Polling here lets the w arrive while the terminal is too small and no offer stands; it is
    // held like another key and comes out first below.
    EXPECT_EQ(keyboard_->poll(), "");
    holdsGrid_ = true;
    offersWindow_ = true;
    type("W");
    EXPECT_EQ(keyboard_->wait(), "w");
    EXPECT_EQ(keyboard_->wait(), "W");
    EXPECT_FALSE(keys_.handOverAsked());
}

TEST_F(PipeKeyboard, AResizeIsPassedOnWhileWaiting) {
    later([this] {
        ::kill(::getpid(), SIGWINCH);
        // The pause gives the resize time to be handled before the key ends the wait.
        std::this_thread::sleep_for(50ms);
        type("r");
    });
    EXPECT_EQ(keyboard_->wait(), "r");
    EXPECT_EQ(resizes_, 1);
}

// A SIGWINCH that comes while the display handles the one before is
// handled at once, not after the next key.
TEST_F(PipeKeyboard, AResizeDuringTheHandlingOfOneIsNotLeftForLater) {
    onResize_ = [this] {
        if (resizes_ == 1) {
            ::kill(::getpid(), SIGWINCH);
        }
    };
    std::atomic<std::chrono::steady_clock::rep> typedAt{0};
    ::kill(::getpid(), SIGWINCH);
    later([&] {
        // Stored before the key is written, so the time is set once the wait returns. A resize
        // left until the key came would be stamped later than this.
        typedAt = std::chrono::steady_clock::now().time_since_epoch().count();
        type("k");
    });
    EXPECT_EQ(keyboard_->wait(), "k");
    ASSERT_EQ(resizedAt_.size(), 2U);
    EXPECT_LT(resizedAt_[1].time_since_epoch().count(), typedAt.load())
        << "the second resize waited for a key";
}

TEST_F(PipeKeyboard, InputThatEndsRaisesTheBreakInsteadOfSpinning) {
    closeInput();
    EXPECT_EQ(keyboard_->wait(), "");
    EXPECT_TRUE(keyboard_->takeBreak());
    // The closed pipe stays at its end, so a further wait must raise the flag anew after it was
    // taken.
    EXPECT_EQ(keyboard_->wait(), "");
    EXPECT_TRUE(keyboard_->takeBreak());
}

}  // namespace
}  // namespace vyne::host
