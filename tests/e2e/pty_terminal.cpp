#include "e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "model/utf8_encoding.h"

namespace vyne::e2e {

namespace {

constexpr std::string_view kLeaveAlternateScreen{"\x1b[?1049l"};
constexpr std::string_view kPrimaryAttributesQuery{"\x1b[c"};
constexpr std::string_view kSixelTerminalAnswer{"\x1b[?62;4c"};
constexpr std::array kPassedVariables{"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

using vyne::appendUtf8;

// What the test asks of the shell that runs the program as a job.
volatile std::sig_atomic_t shellRequest = 0;
void onShellRequest(int signal) { shellRequest = signal; }

// In the forked child, the session leader: starts the program as a job in
// the foreground and ends as it ends. Like a shell, it takes the terminal
// back on SIGUSR1 and gives it to the job on SIGUSR2. Async-signal-safe
// calls only.
[[noreturn]] void runAsAJob(char* const* arguments, char* const* environment) {
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        ::signal(SIGTTOU, SIG_DFL);
        ::execve(arguments[0], arguments, environment);
        ::_exit(127);
    }
    if (job < 0) {
        ::_exit(126);
    }
    ::setpgid(job, job);
    ::signal(SIGTTOU, SIG_IGN);
    struct sigaction request {};
    request.sa_handler = onShellRequest;
    sigemptyset(&request.sa_mask);
    ::sigaction(SIGUSR1, &request, nullptr);
    ::sigaction(SIGUSR2, &request, nullptr);
    int status = 0;
    while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
        if (shellRequest != 0) {
            ::tcsetpgrp(STDIN_FILENO, shellRequest == SIGUSR1 ? ::getpgrp() : job);
            shellRequest = 0;
        }
    }
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

}  // namespace

PtyTerminal::PtyTerminal(const Launch& launch) : sixelTerminal_(launch.sixelTerminal) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(launch.rows);
    size.ws_col = static_cast<unsigned short>(launch.columns);
    size.ws_xpixel = static_cast<unsigned short>(launch.widthPixels);
    size.ws_ypixel = static_cast<unsigned short>(launch.heightPixels);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(slave_, &before_);

    vterm_ = vterm_new(launch.rows, launch.columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &PtyTerminal::onOutput, this);
    screen_ = vterm_obtain_screen(vterm_);
    callbacks_.settermprop = &PtyTerminal::onProperty;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    testing::ChildLaunch child;
    child.words = {VYNE_BINARY};
    child.words.insert(child.words.end(), launch.arguments.begin(), launch.arguments.end());
    child.directory = launch.workingDirectory;
    child.environment = {"TERM=xterm-256color", "LANG=" + launch.locale, "LC_ALL=" + launch.locale,
                         "HOME=" + launch.workingDirectory.string()};
    for (const char* name : kPassedVariables) {
        const std::string named = std::string(name) + "=";
        const bool given =
            std::any_of(launch.environment.begin(), launch.environment.end(),
                        [&](const std::string& variable) { return variable.starts_with(named); });
        if (const char* value = std::getenv(name); value != nullptr && !given) {
            child.environment->push_back(named + value);
        }
    }
    child.environment->insert(child.environment->end(), launch.environment.begin(),
                              launch.environment.end());
    child.controllingTerminal = slave_;
    child.input = testing::ChildStream::descriptorOf(slave_);
    child.output = testing::ChildStream::descriptorOf(slave_);
    child.error = launch.standardErrorClosed ? testing::ChildStream::closed()
                                             : testing::ChildStream::descriptorOf(slave_);
    child.defaultSignals = true;
    child.withoutCoreDumps = true;
    if (launch.underJobControl) {
        child.entry = runAsAJob;
    }
    // A program that cannot start ends at once with status 127.
    child_.emplace(std::move(child));
}

PtyTerminal::~PtyTerminal() {
    child_.reset();
    ::close(master_);
    ::close(slave_);
    vterm_free(vterm_);
}

void PtyTerminal::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PtyTerminal::pump(std::chrono::milliseconds timeout) {
    pollfd in{master_, POLLIN, 0};
    if (::poll(&in, 1, static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    std::array<char, 8192> bytes{};
    const ssize_t count = ::read(master_, bytes.data(), bytes.size());
    if (count > 0) {
        output_.append(bytes.data(), static_cast<std::size_t>(count));
        consume();
    }
}

void PtyTerminal::consume() {
    answerQueries();
    // The screen is read once more just before the program leaves the
    // alternate screen, which takes that screen's text away.
    for (;;) {
        const std::size_t from = fed_ >= kLeaveAlternateScreen.size() - 1
                                     ? fed_ - (kLeaveAlternateScreen.size() - 1)
                                     : 0;
        const std::size_t leave = output_.find(kLeaveAlternateScreen, from);
        if (leave == std::string::npos) {
            feed(output_.size());
            return;
        }
        feed(std::max(leave, fed_));
        if (alternateScreen_) {
            alternateAtExit_.clear();
            int rows = 0;
            int columns = 0;
            vterm_get_size(vterm_, &rows, &columns);
            for (int r = 1; r <= rows; ++r) {
                alternateAtExit_.push_back(row(r));
            }
        }
        feed(leave + kLeaveAlternateScreen.size());
    }
}

void PtyTerminal::feed(std::size_t end) {
    if (end > fed_) {
        vterm_input_write(vterm_, output_.data() + fed_, end - fed_);
        fed_ = end;
    }
}

void PtyTerminal::answerQueries() {
    if (!sixelTerminal_) {
        return;
    }
    for (;;) {
        const std::size_t query = output_.find(kPrimaryAttributesQuery, queriesAnswered_);
        if (query == std::string::npos) {
            return;
        }
        type(kSixelTerminalAnswer);
        queriesAnswered_ = query + kPrimaryAttributesQuery.size();
    }
}

void PtyTerminal::onOutput(const char* bytes, std::size_t length, void* self) {
    auto& terminal = *static_cast<PtyTerminal*>(self);
    // A sixel terminal gives its own answer; libvterm's is held back.
    if (!terminal.sixelTerminal_) {
        terminal.type({bytes, length});
    }
}

int PtyTerminal::onProperty(VTermProp property, VTermValue* value, void* self) {
    auto& terminal = *static_cast<PtyTerminal*>(self);
    if (property == VTERM_PROP_CURSORVISIBLE) {
        terminal.cursorVisible_ = value->boolean != 0;
    } else if (property == VTERM_PROP_ALTSCREEN) {
        terminal.alternateScreen_ = value->boolean != 0;
    }
    return 1;
}

bool PtyTerminal::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        pump(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                      std::chrono::milliseconds(20)));
    }
    return true;
}

void PtyTerminal::readFor(std::chrono::milliseconds time) {
    waitUntil([] { return false; }, time);
}

bool PtyTerminal::waitUntilSettled(std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto quietSince = std::chrono::steady_clock::now();
    std::size_t seen = output_.size();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (output_.size() != seen) {
            seen = output_.size();
            quietSince = now;
        } else if (now - quietSince >= quiet) {
            return true;
        }
        if (now >= deadline) {
            return false;
        }
        pump(std::chrono::milliseconds(20));
    }
}

bool PtyTerminal::waitForText(int row, int column, std::string_view utf8,
                              std::chrono::milliseconds timeout) {
    return waitUntil(
        [&] { return text(row, column, static_cast<int>(utf8.size())).starts_with(utf8); },
        timeout);
}

bool PtyTerminal::waitForScreenText(std::string_view utf8, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return screenContains(utf8); }, timeout);
}

VTermScreenCell PtyTerminal::screenCell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
}

char32_t PtyTerminal::cell(int row, int column) const {
    const VTermScreenCell cell = screenCell(row, column);
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string PtyTerminal::text(int row, int column, int length) const {
    std::string out;
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    for (int c = column; c < column + length && c <= columns; ++c) {
        appendUtf8(out, cell(row, c));
    }
    return out;
}

std::string PtyTerminal::row(int row) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    return text(row, 1, columns);
}

bool PtyTerminal::screenContains(std::string_view utf8) const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    for (int r = 1; r <= rows; ++r) {
        if (row(r).find(utf8) != std::string::npos) {
            return true;
        }
    }
    return false;
}

VTermPos PtyTerminal::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return VTermPos{position.row + 1, position.col + 1};
}

void PtyTerminal::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    vterm_set_size(vterm_, rows, columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::sendSignal(int signal) { child_->signal(signal); }

void PtyTerminal::shellTakesTheTerminal() { child_->signal(SIGUSR1); }

void PtyTerminal::shellGivesTheTerminalToTheJob() { child_->signal(SIGUSR2); }

void PtyTerminal::otherProgramWrites(std::string_view bytes) {
    [[maybe_unused]] const ssize_t written = ::write(slave_, bytes.data(), bytes.size());
}

pid_t PtyTerminal::foregroundGroup() const { return ::tcgetpgrp(master_); }

std::optional<int> PtyTerminal::waitForExit(std::chrono::milliseconds timeout) {
    std::optional<int> status;
    const bool ended = waitUntil(
        [&] {
            status = child_->ended();
            return status.has_value();
        },
        timeout);
    if (ended) {
        // What the program wrote last is still in the pty.
        for (std::size_t before = ~std::size_t{0}; before != output_.size();) {
            before = output_.size();
            pump(std::chrono::milliseconds(0));
        }
    }
    return status;
}

termios PtyTerminal::termiosNow() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
}

std::vector<std::string> replayScreen(std::string_view bytes, int rows, int columns) {
    VTerm* vterm = vterm_new(rows, columns);
    vterm_set_utf8(vterm, 1);
    VTermScreen* screen = vterm_obtain_screen(vterm);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vterm, bytes.data(), bytes.size());
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            appendUtf8(line, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
        }
        lines.push_back(line);
    }
    vterm_free(vterm);
    return lines;
}

}  // namespace vyne::e2e
