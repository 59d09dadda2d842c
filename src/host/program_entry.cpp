#include "host/program_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "version_text.h"

namespace vyne::host {

namespace {

constexpr char kNullDevice[] = "/dev/null";
constexpr int kLastStandardDescriptor = STDERR_FILENO;
constexpr std::array<std::string_view, kLastStandardDescriptor + 1> kStandardStreamNames{
    "standard input", "standard output", "standard error"};

// Set once, before the program runs and starts any thread.
std::array<bool, kLastStandardDescriptor + 1> closedWhenStarted{};

bool isClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

bool isStandard(int fd) { return fd >= STDIN_FILENO && fd <= kLastStandardDescriptor; }

// Descriptors are handed out lowest first: with those below it open, the
// opening of /dev/null takes the closed one.
bool openStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= kLastStandardDescriptor; ++fd) {
        if (!isClosed(fd)) {
            continue;
        }
        closedWhenStarted[static_cast<std::size_t>(fd)] = true;
        const int opened = ::open(kNullDevice, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0) {
                ::close(opened);
            }
            return false;
        }
    }
    return true;
}

}  // namespace

PrintAndExit showHelp(std::string_view text) {
    return {std::string{text}, OutputStream::StandardOutput, ExitStatus::Success};
}

PrintAndExit showVersion(std::string_view program) {
    return {vyne::versionText(program), OutputStream::StandardOutput, ExitStatus::Success};
}

PrintAndExit usageError(std::string_view program, std::string_view reason) {
    std::string text{program};
    text += ": ";
    text += reason;
    text += " (see ";
    text += program;
    text += " --help)\n";
    return {text, OutputStream::StandardError, ExitStatus::Usage};
}

ExitStatus printAndExit(std::string_view program, const PrintAndExit& print) {
    if (print.stream == OutputStream::StandardError) {
        std::fwrite(print.text.data(), 1, print.text.size(), stderr);
        return print.status;
    }
    const std::string name{program};
    if (closedAtStart(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: %s: %s\n", name.c_str(),
                     std::string{standardStreamName(STDOUT_FILENO)}.c_str(), std::strerror(EBADF));
        return ExitStatus::Failure;
    }
    errno = 0;
    std::fwrite(print.text.data(), 1, print.text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "%s: write error%s%s\n", name.c_str(), error != 0 ? ": " : "",
                     error != 0 ? std::strerror(error) : "");
        return ExitStatus::Failure;
    }
    return print.status;
}

bool closedAtStart(int descriptor) {
    return isStandard(descriptor) && closedWhenStarted[static_cast<std::size_t>(descriptor)];
}

std::string_view standardStreamName(int descriptor) {
    return isStandard(descriptor) ? kStandardStreamNames[static_cast<std::size_t>(descriptor)]
                                  : std::string_view{};
}

int runMain(const std::function<int()>& program) {
    if (!openStandardDescriptors()) {
        return exitCode(ExitStatus::Failure);
    }
    return program();
}

}  // namespace vyne::host
