#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_program.h"
#include "support/file_contents.h"

namespace vyne::testing {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The words of a program and its arguments.
inline std::vector<std::string> programWords(const std::string& program,
                                             const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// A program started in directory with the given arguments, its standard
// input from the file input, its standard output and error into the files
// out and err of capture; every signal at its default action, as from an
// interactive shell, but those ignored, as nohup leaves them; no core
// dumps.
inline ChildLaunch toolLaunch(const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory, const std::string& input,
                              const std::filesystem::path& capture,
                              const std::vector<int>& ignored = {}) {
    ChildLaunch launch;
    launch.words = programWords(program, arguments);
    launch.directory = directory;
    launch.input = ChildStream::readFrom(input);
    launch.output = ChildStream::writeTo(capture / "out", 0600);
    launch.error = ChildStream::writeTo(capture / "err", 0600);
    launch.defaultSignals = true;
    launch.ignoredSignals = ignored;
    launch.withoutCoreDumps = true;
    return launch;
}

// Runs a program in directory with the given arguments, standard input
// from /dev/null, and collects its exit status and output.
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& directory) {
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("vyne-tool-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(capture);
    ToolRun run;
    {
        ChildProgram child(toolLaunch(program, arguments, directory, "/dev/null", capture));
        const int status = child.wait();
        run.status = child.started() && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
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
