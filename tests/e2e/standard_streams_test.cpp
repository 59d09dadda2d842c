// Standard input or output closed, or not a terminal: vyne says so in one
// line on standard error and ends with status 2, having written nothing
// anywhere else and changed no terminal setting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "e2e/terminal_state.h"
#include "support/child_program.h"
#include "support/temp_directory.h"

namespace vyne::e2e {
namespace {

enum class Stream { Terminal, Closed, Pipe, File };

struct Streams {
    const char* name;
    Stream input;
    Stream output;
};

// Reads a descriptor to its end, or until the time is up.
std::string readAll(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string bytes;
    std::array<char, 512> chunk{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd in{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&in, 1, static_cast<int>(left.count())) <= 0) {
            return bytes;
        }
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count <= 0) {
            return bytes;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

// Names the case in test listings.
void PrintTo(const Streams& c, std::ostream* out) { *out << c.name; }

class StandardStreams : public ::testing::TestWithParam<Streams> {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.open());
        ASSERT_EQ(::pipe(errors_.data()), 0);
    }

    void TearDown() override {
        for (const int fd :
             {errors_[0], errors_[1], input_[0], input_[1], output_[0], output_[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    // Sets the child's stream up as the case asks; the parent's ends are kept.
    void arrange(testing::ChildStream& target, Stream stream, bool input) {
        switch (stream) {
            case Stream::Terminal:
                target = testing::ChildStream::descriptorOf(slave_);
                break;
            case Stream::Closed:
                target = testing::ChildStream::closed();
                break;
            case Stream::Pipe: {
                std::array<int, 2>& pipe = input ? input_ : output_;
                ASSERT_EQ(::pipe(pipe.data()), 0);
                target = testing::ChildStream::descriptorOf(input ? pipe[0] : pipe[1]);
                if (input) {
                    // A whole answer waits in the pipe, as a script would send it.
                    const std::string_view typed{"PIC.FAX\r\rn\r"};
                    ASSERT_EQ(::write(pipe[1], typed.data(), typed.size()),
                              static_cast<ssize_t>(typed.size()));
                }
                break;
            }
            case Stream::File:
                target = testing::ChildStream::writeTo(outputFile_);
                break;
        }
    }

    testing::PseudoTerminal pty_;
    const int slave_ = pty_.terminal();
    const termios before_ = pty_.settings();
    std::array<int, 2> errors_{-1, -1};
    std::array<int, 2> input_{-1, -1};
    std::array<int, 2> output_{-1, -1};
    testing::TempDirectory directory_;
    std::string outputFile_ = (directory_.path() / "out").string();
};

TEST_P(StandardStreams, OneLineOnStandardErrorAndStatusTwo) {
    testing::ChildLaunch launch;
    launch.words = {VYNE_BINARY};
    arrange(launch.input, GetParam().input, true);
    arrange(launch.output, GetParam().output, false);
    launch.error = testing::ChildStream::descriptorOf(errors_[1]);
    testing::ChildProgram child(std::move(launch));
    ASSERT_EQ(child.startError(), 0);
    // Only the child holds the writing ends now, so the pipes end with it.
    for (int* fd : {&errors_[1], &output_[1]}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }

    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    const std::string message = readAll(errors_[0], deadline);
    const std::optional<int> status =
        child.waitForExit(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
    if (!status) {
        FAIL() << "vyne did not end";
    }
    EXPECT_TRUE(exitedWith(status, kExitNotATerminal)) << describe(status);

    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(message.ends_with('\n')) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;

    EXPECT_EQ(pty_.written(100ms), "") << "nothing reaches the terminal";
    if (output_[0] >= 0) {
        EXPECT_EQ(readAll(output_[0], deadline), "") << "nothing on standard output";
    }
    if (GetParam().output == Stream::File) {
        std::ifstream written(outputFile_, std::ios::binary);
        std::ostringstream bytes;
        bytes << written.rdbuf();
        EXPECT_EQ(bytes.str(), "") << "nothing on standard output";
    }
    EXPECT_TRUE(sameTerminalSettings(before_, pty_.settings()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardStreams,
    ::testing::Values(Streams{"InputClosed", Stream::Closed, Stream::Terminal},
                      Streams{"InputAPipe", Stream::Pipe, Stream::Terminal},
                      Streams{"OutputClosed", Stream::Terminal, Stream::Closed},
                      Streams{"OutputAPipe", Stream::Terminal, Stream::Pipe},
                      Streams{"OutputAFile", Stream::Terminal, Stream::File},
                      Streams{"NeitherATerminal", Stream::Pipe, Stream::Pipe}),
    [](const ::testing::TestParamInfo<Streams>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::e2e
