#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
        : capture_(directory.parent_path() / (directory.filename().string() + "-capture")) {
        std::filesystem::create_directories(capture_);
        pid_ = startProgram(program, arguments, directory, input, capture_, ignored);
    }
    ~SpawnedTool() {
        if (!waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        std::error_code ignored;
        std::filesystem::remove_all(capture_, ignored);
    }
    SpawnedTool(const SpawnedTool&) = delete;
    SpawnedTool& operator=(const SpawnedTool&) = delete;

    void signal(int number) const { ::kill(pid_, number); }
    pid_t pid() const { return pid_; }

    // The wait status.
    int wait() {
        if (!waited_) {
            ::waitpid(pid_, &status_, 0);
            waited_ = true;
        }
        return status_;
    }
    // Whether the tool ended within the time; if not, it is ended by
    // SIGKILL.
    bool endsWithin(std::chrono::milliseconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (!waited_ && std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
                waited_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (waited_) {
            return true;
        }
        ::kill(pid_, SIGKILL);
        wait();
        return false;
    }
    std::string out() const { return readWhole(capture_ / "out"); }
    std::string err() const { return readWhole(capture_ / "err"); }

private:
    std::filesystem::path capture_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool waited_ = false;
};

// Runs a tool to its end with standard input from a file.
inline ToolRun runWithInput(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory, const std::string& input) {
    SpawnedTool tool(program, arguments, directory, input);
    const int status = tool.wait();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, tool.out(), tool.err()};
}

}  // namespace vyne::testing
