#include "host/terminal/window_size.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace vyne::host {
namespace {

// A pseudo-terminal pair: the size set on one side is read on the other.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        }
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) {
            ::close(slave_);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool open() const { return slave_ >= 0; }
    bool resize(unsigned short rows, unsigned short columns) const {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        return ::ioctl(master_, TIOCSWINSZ, &size) == 0;
    }
    int terminal() const { return slave_; }

private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(WindowSize, IsReadFromTheTerminalAndUnknownWhereItIsNoneOrZero) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());

    ASSERT_TRUE(pty.resize(30, 100));
    const auto size = windowSizeOf(pty.terminal());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->rows, 30);
    EXPECT_EQ(size->columns, 100);

    // A serial line or a bare pty reports 0 x 0: no size, not a tiny window.
    for (const auto& [rows, columns] : {std::pair{0, 0}, std::pair{0, 80}, std::pair{25, 0}}) {
        ASSERT_TRUE(
            pty.resize(static_cast<unsigned short>(rows), static_cast<unsigned short>(columns)));
        EXPECT_FALSE(windowSizeOf(pty.terminal())) << rows << " x " << columns;
    }

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(windowSizeOf(pipeEnds[0])) << "a pipe has no size";
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace vyne::host
