#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/drives.h"
#include "services/exit_status.h"

namespace vyne {

// Start the viewer with these drives.
struct RunViewer {
    host::Drives drives;
};

enum class OutputStream { StandardOutput, StandardError };

// Print the text and exit with the status, without opening the terminal.
struct PrintAndExit {
    std::string text;
    OutputStream stream;
    int status;
};

using CommandLine = std::variant<RunViewer, PrintAndExit>;

// Reads the arguments that follow the program's name: "--drive LETTER=DIR"
// (or "--drive=LETTER=DIR"), once for each of the drives A to Y other than
// the current drive C, lets that drive stand for the directory; "--help" and
// "--version" print and exit 0; anything else prints the usage on standard
// error and exits 2. No arguments run the viewer with the current drive
// alone.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace vyne
