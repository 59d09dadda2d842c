/*
 * Checks that windowSizeOf gives the rows and columns set on a pseudo-terminal, and no size at all
 * for a terminal that reports a zero or for a descriptor that is no terminal.
 */
#include "host/terminal/window_size.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "support/pseudo_terminal.h"

namespace vyne::host {
namespace {

using testing::PseudoTerminal;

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
        // One zero is enough: 0 x 80 and 25 x 0 must give no size either.
        EXPECT_FALSE(windowSizeOf(pty.terminal())) << rows << " x " << columns;
    }

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The case of input or output redirected away from a terminal.
    EXPECT_FALSE(windowSizeOf(pipeEnds[0])) << "a pipe has no size";
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace vyne::host
