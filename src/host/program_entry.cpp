#include "host/program_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "version_text.h"

namespace vyne::host {

namespace {

constexpr char kNullDevice[] = "/dev/null";
constexpr int kLastStandardDescriptor = STDERR_FILENO;

bool isClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// Descriptors are handed out lowest first: with those below it open, the
// opening of /dev/null takes the closed one.
bool openStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= kLastStandardDescriptor; ++fd) {
        if (!isClosed(fd)) {
            continue;
        }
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
    errno = 0;
    std::fwrite(print.text.data(), 1, print.text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        const std::string name{program};
        std::fprintf(stderr, "%s: write error%s%s\n", name.c_str(), error != 0 ? ": " : "",
                     error != 0 ? std::strerror(error) : "");
        return ExitStatus::Failure;
    }
    return print.status;
}

int runMain(const std::function<int()>& program) {
    if (!openStandardDescriptors()) {
        return exitCode(ExitStatus::Failure);
    }
    return program();
}

}  // namespace vyne::host
