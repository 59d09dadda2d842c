#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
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
                const std::filesystem::path& directory, const std::string& input = "/dev/null")
        : capture_(madeCapture(directory)),
          child_(toolLaunch(program, arguments, directory, input, capture_)) {}
    ~SpawnedTool() {
        child_.signal(SIGKILL);
        child_.wait();
        std::error_code ignored;
        std::filesystem::remove_all(capture_, ignored);
    }
    SpawnedTool(const SpawnedTool&) = delete;
    SpawnedTool& operator=(const SpawnedTool&) = delete;

    void signal(int number) const { child_.signal(number); }

    // The wait status.
    int wait() { return child_.wait(); }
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

// Runs a tool to its end with standard input from a file.
inline ToolRun runWithInput(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory, const std::string& input) {
    SpawnedTool tool(program, arguments, directory, input);
    const int status = tool.wait();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, tool.out(), tool.err()};
}

}  // namespace vyne::testing
