#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/screen_rows.h"

namespace vyne::e2e {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitNotATerminal = 2;
inline constexpr int kExitBreak = 130;
inline constexpr std::string_view kBreakReport{"*Break*"};

// Whether the bytes the program wrote show the cursor after they last hid
// it. libvterm turns the cursor on by itself when the alternate screen is
// left, so its cursor state alone would not tell a missing show.
inline bool showsTheCursorAfterTheLastHide(std::string_view output) {
    constexpr std::string_view kHide{"\x1b[?25l"};
    constexpr std::string_view kShow{"\x1b[?25h"};
    const std::size_t hide = output.rfind(kHide);
    const std::size_t show = output.rfind(kShow);
    return show != std::string_view::npos && (hide == std::string_view::npos || show > hide);
}

// The terminal as the program must leave it whatever ended it: the main
// screen back, the cursor shown, the pty's settings as they were before the
// start.
inline void expectTerminalAsBefore(const PtyTerminal& terminal) {
    EXPECT_FALSE(terminal.alternateScreen()) << "the alternate screen is left";
    EXPECT_TRUE(terminal.cursorVisible()) << "the cursor is shown again";
    EXPECT_TRUE(showsTheCursorAfterTheLastHide(terminal.output()))
        << "the program itself shows the cursor again";
    EXPECT_TRUE(sameTerminalSettings(terminal.termiosBefore(), terminal.termiosNow()))
        << "termios as before";
}

inline bool exitedWith(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

inline bool killedBy(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

inline std::string describe(const std::optional<int>& status) {
    if (!status) {
        return "still running";
    }
    if (WIFSIGNALED(*status)) {
        return std::string("killed by ") + sigabbrev_np(WTERMSIG(*status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(*status));
}

// A whole screen row holding a failure report: the message as it is, then
// " at address ", four upper-case hexadecimal digits, a colon and four
// more; blanks after. The message is compared as text, not as a pattern.
inline bool isFailureReport(std::string_view row, std::string_view message) {
    static const std::regex kAddress(" at address [0-9A-F]{4}:[0-9A-F]{4} *");
    return row.starts_with(message) &&
           std::regex_match(row.begin() + static_cast<std::ptrdiff_t>(message.size()), row.end(),
                            kAddress);
}

inline bool isOnlyText(std::string_view row, std::string_view text) {
    return row.starts_with(text) &&
           row.find_first_not_of(' ', text.size()) == std::string_view::npos;
}

// Once the alternate screen is left, the main screen holds the report of the
// end and nothing else, in the terminal's own colours.
inline void expectOnlyTheReportShownAgain(const PtyTerminal& terminal, std::string_view message,
                                          int rows = 25) {
    const std::vector<std::string> written = writtenRows(terminal, rows);
    ASSERT_EQ(written.size(), 1U) << ::testing::PrintToString(written);
    const bool failure = message != kBreakReport;
    EXPECT_TRUE(failure ? isFailureReport(written[0], message) : isOnlyText(written[0], message))
        << written[0];
    for (int row = 1; row <= rows; ++row) {
        if (terminal.row(row) == written[0]) {
            const VTermScreenCell cell = terminal.screenCell(row, 1);
            EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) << "the colours are reset";
            EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) << "the colours are reset";
        }
    }
}

// A failure ended the program: status 1, the report on the given row of the
// screen it was made on, the report again on the main screen, and the
// terminal as before.
inline void expectFailureEnd(PtyTerminal& terminal, std::string_view message, int row) {
    const std::optional<int> status = terminal.waitForExit();
    ASSERT_TRUE(exitedWith(status, kExitFailure)) << describe(status);
    const std::vector<std::string>& screen = terminal.alternateScreenAtExit();
    ASSERT_GE(screen.size(), static_cast<std::size_t>(row));
    EXPECT_TRUE(isFailureReport(screen[static_cast<std::size_t>(row - 1)], message))
        << "row " << row << ": " << screen[static_cast<std::size_t>(row - 1)];
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheReportShownAgain(terminal, message));
    expectTerminalAsBefore(terminal);
}

}  // namespace vyne::e2e
