#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_program.h"
#include "tools/tool_process.h"

namespace vyne::testing {

// A tool started in a directory, its standard input from a file (or
// /dev/null), its output collected in files; every signal at its default
// action, as from an interactive shell.
class SpawnedTool {
public:
    SpawnedTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& directory, const std::string& input = "/dev/null",
                const std::vector<int>& ignored = {})
        : capture_(madeCapture(directory)),
          child_(toolLaunch(program, arguments, directory, input, capture_, ignored)) {}
    ~SpawnedTool() {
        child_.signal(SIGKILL);
        child_.wait();
        std::error_code ignored;
        std::filesystem::remove_all(capture_, ignored);
    }
    SpawnedTool(const SpawnedTool&) = delete;
    SpawnedTool& operator=(const SpawnedTool&) = delete;

    void signal(int number) const { child_.signal(number); }
    pid_t pid() const { return child_.pid(); }

    // The wait status.
    int wait() { return child_.wait(); }
    // Whether the tool ended within the time; if not, it is ended by
    // SIGKILL.
    bool endsWithin(std::chrono::milliseconds time) {
        if (child_.waitForExit(time)) {
            return true;
        }
        child_.signal(SIGKILL);
        child_.wait();
        return false;
    }
    std::string out() const { return readWhole(capture_ / "out"); }
    std::string err() const { return readWhole(capture_ / "err"); }

private:
    static std::filesystem::path madeCapture(const std::filesystem::path& directory) {
        std::filesystem::path capture =
            directory.parent_path() / (directory.filename().string() + "-capture");
        std::filesystem::create_directories(capture);
        return capture;
    }

    std::filesystem::path capture_;
    ChildProgram child_;
};

// A regular file that a process has open for writing, other than its
// standard streams.
struct WrittenFile {
    std::string path;  // as /proc shows it, " (deleted)" after an unnamed one
    std::uint64_t size = 0;
};

// A small file of /proc, read with no exception: it may go while it is
// read, as the descriptor it tells of is closed.
inline std::string readProcFile(const std::string& path) {
    std::string text;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return text;
    }
    std::array<char, 4096> chunk{};
    for (ssize_t got = 0; (got = ::read(descriptor, chunk.data(), chunk.size())) > 0;) {
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return text;
}

// The regular files this process has open. A child inherits those not
// closed at exec (a test runner's log among them), which are none of its
// own making.
inline std::set<std::pair<dev_t, ino_t>> filesOpenHere() {
    std::set<std::pair<dev_t, ino_t>> files;
    std::error_code error;
    std::filesystem::directory_iterator entry("/proc/self/fd", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        struct stat status {};
        if (::stat(entry->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            files.emplace(status.st_dev, status.st_ino);
        }
    }
    return files;
}

// The process's descriptors change as they are looked at: one that goes
// is passed over. A file the test holds open too (the test runner's log,
// which a child inherits) is not the process's own.
inline std::vector<WrittenFile> filesWrittenBy(pid_t pid) {
    std::vector<WrittenFile> files;
    const std::set<std::pair<dev_t, ino_t>> inherited = filesOpenHere();
    const std::string process = "/proc/" + std::to_string(pid);
    std::error_code error;
    std::filesystem::directory_iterator entry(process + "/fd", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string descriptor = entry->path().filename().string();
        // Its standard streams are the test's captures, not its own files.
        if (std::strtol(descriptor.c_str(), nullptr, 10) <= STDERR_FILENO) {
            continue;
        }
        struct stat status {};
        if (::stat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            inherited.contains({status.st_dev, status.st_ino})) {
            continue;
        }
        const std::string info = readProcFile(process + "/fdinfo/" + descriptor);
        const std::size_t flags = info.find("flags:");
        if (flags == std::string::npos ||
            (std::strtoul(info.c_str() + flags + 6, nullptr, 8) & O_ACCMODE) == O_RDONLY) {
            continue;
        }
        std::error_code unread;
        files.push_back({std::filesystem::read_symlink(entry->path(), unread).string(),
                         static_cast<std::uint64_t>(status.st_size)});
    }
    return files;
}

// Runs a tool to its end with standard input from a file.
inline ToolRun runWithInput(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory, const std::string& input) {
    SpawnedTool tool(program, arguments, directory, input);
    const int status = tool.wait();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, tool.out(), tool.err()};
}

}  // namespace vyne::testing
