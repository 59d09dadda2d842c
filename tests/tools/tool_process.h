#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyne::testing {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a program in directory with the given arguments, its standard
// input from the file input, its standard output and error into the files
// out and err of capture; every signal at its default action, as from an
// interactive shell, but those ignored, as nohup leaves them. The child's
// id.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory, const std::string& input,
                          const std::filesystem::path& capture,
                          const std::vector<int>& ignored = {}) {
    const std::string outPath = (capture / "out").string();
    const std::string errPath = (capture / "err").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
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
        for (int signal = 1; signal <= SIGRTMAX; ++signal) {
            if (signal != SIGKILL && signal != SIGSTOP) {
                ::signal(signal, SIG_DFL);
            }
        }
        for (const int signal : ignored) {
            ::signal(signal, SIG_IGN);
        }
        // Under the sanitizers, the libraries' own leaks are not the
        // tool's.
        ::setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" VYNE_LSAN_SUPPRESSIONS, 0);
        // An ending signal that dumps core leaves no core file behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

// Runs a program in directory with the given arguments, standard input
// from /dev/null, and collects its exit status and output.
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory) {
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("vyne-tool-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(capture);
    const pid_t child = startProgram(program, arguments, directory, "/dev/null", capture);
    int status = 0;
    ::waitpid(child, &status, 0);
    ToolRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWhole(capture / "out");
    run.err = readWhole(capture / "err");
    std::filesystem::remove_all(capture);
    return run;
}

// The names of the entries of a directory, sorted.
inline std::vector<std::string> entriesOf(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vyne::testing
