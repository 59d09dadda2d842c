#pragma once

// Starting a program under test, or a program a test uses, in a child
// process: the one way the tests, their fixtures and the bench do it.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace vyne::testing {

// What one of the child's standard streams is. A file is opened in the
// child before the program starts, and the ChildProgram is made only once
// it has started: a FIFO given here must have its other end opened first.
struct ChildStream {
    enum class Kind { Inherited, Closed, File, Descriptor };

    Kind kind = Kind::Inherited;
    std::string path;  // Kind::File
    int flags = 0;
    mode_t mode = 0;
    int descriptor = -1;  // Kind::Descriptor

    static ChildStream inherited() { return {}; }
    static ChildStream closed() { return ofKind(Kind::Closed); }
    static ChildStream readFrom(const std::filesystem::path& file) {
        ChildStream stream = ofKind(Kind::File);
        stream.path = file.string();
        stream.flags = O_RDONLY;
        return stream;
    }
    static ChildStream writeTo(const std::filesystem::path& file, mode_t mode = 0644) {
        ChildStream stream = readFrom(file);
        stream.flags = O_WRONLY | O_CREAT | O_TRUNC;
        stream.mode = mode;
        return stream;
    }
    static ChildStream nowhere() {
        ChildStream stream = readFrom("/dev/null");
        stream.flags = O_WRONLY;
        return stream;
    }
    static ChildStream nothing() { return readFrom("/dev/null"); }
    // A descriptor of this process, or one of the child's standard streams
    // already set (STDOUT_FILENO for standard error: both into one place).
    static ChildStream descriptorOf(int descriptor) {
        ChildStream stream = ofKind(Kind::Descriptor);
        stream.descriptor = descriptor;
        return stream;
    }

private:
    static ChildStream ofKind(Kind kind) {
        ChildStream stream;
        stream.kind = kind;
        return stream;
    }
};

// [[noreturn]] in effect: runs in the child in place of exec and ends it;
// async-signal-safe calls only.
using ChildEntry = void (*)(char* const* arguments, char* const* environment);

struct ChildLaunch {
    // The program and its arguments; a program named without a "/" is looked
    // up in PATH.
    std::vector<std::string> words;
    // Empty: this process's directory.
    std::filesystem::path directory;
    // None: this process's environment.
    std::optional<std::vector<std::string>> environment;
    ChildStream input;
    ChildStream output;
    ChildStream error;
    // Every signal at its default action and none blocked, as a program
    // started from an interactive shell has them.
    bool defaultSignals = false;
    // Signals ignored from the start, as nohup or `trap '' HUP` leave them.
    std::vector<int> ignoredSignals;
    // Descriptors of this process above the standard streams that the
    // program gets too; no other reaches it (such as a test runner's log).
    std::vector<int> passedDescriptors;
    // The child leads a session of its own with this terminal as its
    // controlling terminal.
    std::optional<int> controllingTerminal;
    bool withoutCoreDumps = false;
    // Called in the child in place of exec, with the words and environment.
    ChildEntry entry = nullptr;
};

// This process's environment without the variables whose "NAME=" the
// list holds.
inline std::vector<std::string> environmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return text.starts_with(name); })) {
            variables.emplace_back(text);
        }
    }
    return variables;
}

// A program started in a child process; killed and waited for at the end
// if still running.
class ChildProgram {
public:
    explicit ChildProgram(ChildLaunch launch) {
        // Everything the child needs is made before fork: after it, only
        // async-signal-safe calls.
        if (launch.words.empty()) {
            startError_ = EINVAL;
            return;
        }
        std::string program = located(launch.words.front());
        if (program.empty()) {
            startError_ = ENOENT;
            return;
        }
        std::vector<char*> arguments = nullEnded(launch.words);
        arguments.front() = program.data();
        std::vector<char*> environment =
            launch.environment ? nullEnded(*launch.environment) : std::vector<char*>{};
        char* const* envp = launch.environment ? environment.data() : environ;
        const std::string directory = launch.directory.string();

        std::array<int, 2> report{};
        if (::pipe2(report.data(), O_CLOEXEC) != 0) {
            startError_ = errno;
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            runChild(launch, arguments.data(), envp, directory, report[1]);
        }
        const int forkError = errno;
        ::close(report[1]);
        if (pid_ < 0) {
            ::close(report[0]);
            startError_ = forkError;
            return;
        }
        // The report's writing end closes at the exec: a number read is the
        // child's errno before it ended.
        int childError = 0;
        ssize_t got = 0;
        while ((got = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
        }
        ::close(report[0]);
        if (got == static_cast<ssize_t>(sizeof childError)) {
            startError_ = childError;
            wait();
        }
    }
    ~ChildProgram() {
        if (started() && !status_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // 0 once the program runs, else the errno of what stopped it.
    int startError() const { return startError_; }
    bool started() const { return startError_ == 0; }
    pid_t pid() const { return pid_; }

    void signal(int number) const {
        if (started() && !status_) {
            ::kill(pid_, number);
        }
    }

    // The wait status, waited for.
    int wait() {
        while (!status_ && pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_) {
                status_ = status;
            } else if (errno != EINTR) {
                status_ = -1;
            }
        }
        return status_.value_or(-1);
    }

    // The wait status if the program has ended, without waiting.
    std::optional<int> ended() {
        int status = 0;
        if (!status_ && pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        }
        return status_;
    }

    // The wait status once the program has ended within the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!ended() && std::chrono::steady_clock::now() <= deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status_;
    }

private:
    static constexpr int kCannotStart = 127;

    static std::vector<char*> nullEnded(std::vector<std::string>& words) {
        std::vector<char*> pointers;
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    // The program's path: as named when it holds a "/", else the first
    // executable of that name in PATH; empty when there is none.
    static std::string located(const std::string& program) {
        if (program.find('/') != std::string::npos) {
            return program;
        }
        const char* path = std::getenv("PATH");
        std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
        while (!directories.empty()) {
            const std::size_t colon = std::min(directories.find(':'), directories.size());
            const std::string directory{directories.substr(0, colon)};
            const std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            directories.remove_prefix(std::min(colon + 1, directories.size()));
        }
        return {};
    }

    // In the child: tells the parent why it could not start, and ends.
    [[noreturn]] static void fail(int report) {
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
        ::_exit(kCannotStart);
    }

    static void setStream(const ChildStream& stream, int target, int report) {
        switch (stream.kind) {
            case ChildStream::Kind::Inherited:
                return;
            case ChildStream::Kind::Closed:
                ::close(target);
                return;
            case ChildStream::Kind::File: {
                const int opened = ::open(stream.path.c_str(), stream.flags, stream.mode);
                if (opened < 0 || (opened != target && ::dup2(opened, target) < 0)) {
                    fail(report);
                }
                if (opened != target) {
                    ::close(opened);
                }
                return;
            }
            case ChildStream::Kind::Descriptor:
                if (stream.descriptor != target && ::dup2(stream.descriptor, target) < 0) {
                    fail(report);
                }
                return;
        }
    }

    // In the child: every descriptor above the standard streams but those
    // passed closes at the exec.
    static void keepOnlyPassed(std::vector<int> passed) {
        std::sort(passed.begin(), passed.end());
        unsigned int from = STDERR_FILENO + 1;
        for (const int kept : passed) {
            if (kept >= static_cast<int>(from)) {
                if (kept > static_cast<int>(from)) {
                    closeAtExec(from, static_cast<unsigned int>(kept) - 1);
                }
                from = static_cast<unsigned int>(kept) + 1;
            }
        }
        closeAtExec(from, ~0U);
    }

    static void closeAtExec(unsigned int first, unsigned int last) {
        if (::close_range(first, last, CLOSE_RANGE_CLOEXEC) == 0) {
            return;
        }
        // A kernel without close_range: each descriptor a process of the
        // tests may hold.
        constexpr unsigned int kMostLooked = 1U << 16;
        for (unsigned int fd = first; fd <= last && fd < kMostLooked; ++fd) {
            ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        }
    }

    [[noreturn]] static void runChild(const ChildLaunch& launch, char* const* arguments,
                                      char* const* environment, const std::string& directory,
                                      int report) {
        if (launch.controllingTerminal &&
            (::setsid() < 0 || ::ioctl(*launch.controllingTerminal, TIOCSCTTY, 0) != 0)) {
            fail(report);
        }
        const std::array<std::pair<const ChildStream*, int>, 3> streams{
            std::pair{&launch.input, STDIN_FILENO}, std::pair{&launch.output, STDOUT_FILENO},
            std::pair{&launch.error, STDERR_FILENO}};
        for (const auto& [stream, target] : streams) {
            setStream(*stream, target, report);
        }
        // The descriptors given as streams are the child's through 0 to 2
        // alone.
        for (const auto& [stream, target] : streams) {
            if (stream->kind == ChildStream::Kind::Descriptor &&
                stream->descriptor > STDERR_FILENO) {
                ::close(stream->descriptor);
            }
        }
        keepOnlyPassed(launch.passedDescriptors);
        if (launch.defaultSignals) {
            for (int signal = 1; signal <= SIGRTMAX; ++signal) {
                if (signal != SIGKILL && signal != SIGSTOP) {
                    ::signal(signal, SIG_DFL);
                }
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
        }
        for (const int signal : launch.ignoredSignals) {
            ::signal(signal, SIG_IGN);
        }
        if (launch.withoutCoreDumps) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        }
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
            fail(report);
        }
        if (launch.entry != nullptr) {
            // The entry starts programs of its own: the report closes here.
            ::close(report);
            launch.entry(arguments, environment);
            ::_exit(kCannotStart);
        }
        ::execve(arguments[0], arguments, environment);
        fail(report);
    }

    pid_t pid_ = -1;
    int startError_ = 0;
    std::optional<int> status_;
};

// What a program wrote on its standard output, and its wait status (-1 when
// it could not start).
struct ProgramOutput {
    int status = -1;
    std::string out;
};

// Runs a program to its end, its standard output into a pipe that is read
// as it runs.
inline ProgramOutput outputOf(ChildLaunch launch) {
    ProgramOutput result;
    // The reading end is this process's alone.
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        return result;
    }
    launch.output = ChildStream::descriptorOf(pipe[1]);
    ChildProgram child(std::move(launch));
    ::close(pipe[1]);
    std::array<char, 1 << 16> chunk{};
    for (ssize_t got = 0; (got = ::read(pipe[0], chunk.data(), chunk.size())) > 0;) {
        result.out.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    const int status = child.wait();
    if (child.started()) {
        result.status = status;
    }
    return result;
}

}  // namespace vyne::testing
