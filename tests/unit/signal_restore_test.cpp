#include "host/terminal/signal_restore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>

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

TEST(SignalRestore, AnEndingSignalWritesTheRestoreAndEndsByThatSignal) {
    const auto [written, status] = endInChild([] { ::raise(SIGTERM); });
    EXPECT_EQ(written, "\x18" + std::string{kRestore});
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(SignalRestore, AStackOverflowIsRestoredFromToo) {
    const auto [written, status] = endInChild([] { deeper(0); });
    EXPECT_EQ(written, "\x18" + std::string{kRestore});
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

}  // namespace
}  // namespace vyne::host
