#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/tool_process.h"

namespace vyne::testing {

// A tool started in a directory, its standard input from a file (or
// /dev/null), its output collected in files; every signal at its default
// action, as from an interactive shell.
class SpawnedTool {
public:
    SpawnedTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& directory, const std::string& input = "/dev/null")
        : capture_(directory.parent_path() / (directory.filename().string() + "-capture")) {
        std::filesystem::create_directories(capture_);
        const std::string outPath = (capture_ / "out").string();
        const std::string errPath = (capture_ / "err").string();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(directory.c_str()) != 0) {
                ::_exit(127);
            }
            const int in = ::open(input.c_str(), O_RDONLY);
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0) {
                ::_exit(127);
            }
            ::dup2(in, STDIN_FILENO);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
                ::signal(signal, SIG_DFL);
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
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

    // The wait status.
    int wait() {
        if (!waited_) {
            ::waitpid(pid_, &status_, 0);
            waited_ = true;
        }
        return status_;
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
