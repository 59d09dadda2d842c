#include "host/terminal/signal_restore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>
#include <string_view>

namespace vyne::host {
namespace {

constexpr std::string_view kRestore{"modes off"};

volatile bool keepGoing = true;

// Each call keeps a frame of its own, so that the stack runs out.
[[gnu::noinline]] int deeper(int depth) {
    if (!keepGoing) {
        return 0;
    }
    volatile char frame[1024];  // NOLINT(modernize-avoid-c-arrays)
    frame[0] = static_cast<char>(depth);
    return deeper(depth + 1) + frame[0];
}

// In a child: the restore sequence prepared, then the end that is tried;
// gives what the child wrote and how it ended.
template <class End>
std::pair<std::string, int> endInChild(End end) {
    std::array<int, 2> output{};
    EXPECT_EQ(::pipe(output.data()), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(output[0]);
        SignalRestore restore(STDIN_FILENO, output[1]);
        restore.prepare(kRestore, nullptr);
        end();
        ::_exit(0);
    }
    ::close(output[1]);
    std::string written;
    std::array<char, 256> buffer{};
    ssize_t got = 0;
    while ((got = ::read(output[0], buffer.data(), buffer.size())) > 0) {
        written.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {written, status};
}

// Sent ahead of the restore: CAN cancels an escape sequence that the signal
// cut short, so that the terminal reads the restore from its start.
constexpr std::string_view kCancel{"\x18"};

struct EndCase {
    const char* name;
    void (*end)();
    int signal;  // that the child must end by
};

class SignalRestoreEnding : public ::testing::TestWithParam<EndCase> {};

TEST_P(SignalRestoreEnding, WritesTheRestoreAndEndsByTheSignal) {
    const EndCase& c = GetParam();
    const auto [written, status] = endInChild(c.end);
    EXPECT_EQ(written, std::string{kCancel} + std::string{kRestore});
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
}

const EndCase kEnds[] = {
    {"AnEndingSignal", [] { ::raise(SIGTERM); }, SIGTERM},
    // The handler runs on a stack of its own, so a stack overflow is
    // restored from too.
    {"AStackOverflow", [] { deeper(0); }, SIGSEGV},
};

INSTANTIATE_TEST_SUITE_P(SignalRestore, SignalRestoreEnding, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vyne::host
