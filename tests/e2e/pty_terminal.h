#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_program.h"
#include "support/pseudo_terminal.h"

namespace vyne::e2e {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kPatience = 5s;

struct Launch {
    std::filesystem::path workingDirectory;
    int rows = 25;
    int columns = 80;
    int widthPixels = 0;  // what TIOCGWINSZ reports; 0 where unknown
    int heightPixels = 0;
    std::string locale = "C.UTF-8";
    // Answer the primary device attributes query as a sixel terminal does,
    // in place of libvterm's own answer.
    bool sixelTerminal = false;
    // Start the viewer as a shell with job control does: in a process group
    // of its own, in the foreground, under a parent in the same session
    // that waits for it, so that stop signals stop it. The parent ends as
    // the viewer did.
    bool underJobControl = false;
    // Start the viewer with its standard error closed.
    bool standardErrorClosed = false;
    // The arguments after the program's name.
    std::vector<std::string> arguments;
    // Variables of the environment, "NAME=value", in place of the test's
    // own of the same name (a desktop's DISPLAY, for one).
    std::vector<std::string> environment;

    static Launch ofSize(int rows, int columns) {
        Launch launch;
        launch.rows = rows;
        launch.columns = columns;
        return launch;
    }
};

// The vyne binary running in a pseudo-terminal, with libvterm as the
// terminal: what it writes is kept and read into a screen; keys are typed
// into the pty.
class PtyTerminal {
public:
    explicit PtyTerminal(const Launch& launch);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    void type(std::string_view bytes);
    // Reads the program's output until done holds; false after the timeout.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = kPatience);
    // Reads the output for a while, for checks that nothing more happens.
    void readFor(std::chrono::milliseconds time);
    // Reads the output until none has come for `quiet`; false if it is
    // still coming at the timeout.
    bool waitUntilSettled(std::chrono::milliseconds quiet = 150ms,
                          std::chrono::milliseconds timeout = kPatience);
    bool waitForText(int row, int column, std::string_view utf8,
                     std::chrono::milliseconds timeout = kPatience);
    bool waitForScreenText(std::string_view utf8, std::chrono::milliseconds timeout = kPatience);

    // The screen, rows and columns from 1, as UTF-8 with blanks for empty cells.
    std::string text(int row, int column, int length) const;
    std::string row(int row) const;
    bool screenContains(std::string_view utf8) const;
    char32_t cell(int row, int column) const;
    VTermScreenCell screenCell(int row, int column) const;
    VTermPos cursor() const;  // from 1
    bool cursorVisible() const { return cursorVisible_; }
    bool alternateScreen() const { return alternateScreen_; }
    // The rows of the alternate screen just before the program left it.
    const std::vector<std::string>& alternateScreenAtExit() const { return alternateAtExit_; }

    // Changes the pty's window size; the kernel sends the program SIGWINCH.
    void resize(int rows, int columns);
    void sendSignal(int signal);
    // Under job control: the shell takes the terminal into its own process
    // group, or gives it to the job, as after a stop and on "fg".
    void shellTakesTheTerminal();
    void shellGivesTheTerminalToTheJob();
    // Bytes another program writes to the terminal, as a shell does while
    // the viewer is stopped.
    void otherProgramWrites(std::string_view bytes);
    // The process group the terminal belongs to.
    pid_t foregroundGroup() const;
    // The wait status once the program has ended, read to the end of its output.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = kPatience);

    const std::string& output() const { return output_; }
    termios termiosBefore() const { return before_; }
    termios termiosNow() const;

private:
    void pump(std::chrono::milliseconds timeout);
    void consume();
    void feed(std::size_t end);
    void answerQueries();

    static void onOutput(const char* bytes, std::size_t length, void* self);
    static int onProperty(VTermProp property, VTermValue* value, void* self);

    int master_ = -1;
    int slave_ = -1;
    std::optional<testing::ChildProgram> child_;
    termios before_{};
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    bool sixelTerminal_ = false;
    bool cursorVisible_ = true;
    bool alternateScreen_ = false;
    std::vector<std::string> alternateAtExit_;
    std::string output_;
    std::size_t fed_ = 0;
    std::size_t queriesAnswered_ = 0;
};

// The rows a fresh terminal of that size shows after reading bytes.
std::vector<std::string> replayScreen(std::string_view bytes, int rows, int columns);

using testing::sameTerminalSettings;

}  // namespace vyne::e2e
