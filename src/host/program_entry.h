#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/exit_status.h"

namespace vyne::host {

// What every program of the project has in common at its start and for
// --help, --version and usage errors.

enum class OutputStream { StandardOutput, StandardError };

// A text to print and the status to exit with, in place of the program's
// own work.
struct PrintAndExit {
    std::string text;
    OutputStream stream;
    ExitStatus status;
};

// The text of --help, on standard output.
PrintAndExit showHelp(std::string_view text);
// What --version prints: the program's name and the version, then the
// licence line, on standard output.
PrintAndExit showVersion(std::string_view program);
// "PROGRAM: REASON (see PROGRAM --help)" on standard error, status Usage.
PrintAndExit usageError(std::string_view program, std::string_view reason);

// Prints the text and returns its status. Standard output that cannot be
// written (a full device, a closed pipe) is reported on standard error as
// "PROGRAM: write error: REASON", and one that the program was started
// without as "PROGRAM: standard output: Bad file descriptor"; either gives
// Failure instead.
ExitStatus printAndExit(std::string_view program, const PrintAndExit& print);

// A program's main: whichever of descriptors 0 to 2 is closed is opened on
// /dev/null first, so that no file the program opens takes its place and
// receives its messages; then the program runs. Returns the exit status as
// main returns it; Failure when /dev/null cannot be opened.
int runMain(const std::function<int()>& program);

// Whether the descriptor is one of 0 to 2 that runMain found closed: what
// stands there is /dev/null, and a program asked to read or write that
// stream fails as for a closed one (EBADF), writing nothing.
bool closedAtStart(int descriptor);

// "standard input", "standard output" or "standard error", as messages
// name descriptors 0 to 2.
std::string_view standardStreamName(int descriptor);

}  // namespace vyne::host
