#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/drives.h"
#include "host/program_entry.h"

namespace vyne {

inline constexpr char kViewerProgram[] = "vyne";

// Start the viewer with these drives, in the window or the terminal.
struct RunViewer {
    host::Drives drives;
    // The window even where the terminal could be used.
    bool window = false;
    // A host path to open at once, at the format prompt.
    std::optional<std::string> file;
};

// Print the text and exit with the status, without opening the terminal.
using host::OutputStream;
using host::PrintAndExit;

using CommandLine = std::variant<RunViewer, PrintAndExit>;

// Reads the arguments that follow the program's name, options and at most
// one FILE in any order, "--" ending the options; an option may be shortened
// to any unique beginning. "--drive LETTER=DIR" (or "--drive=LETTER=DIR"),
// once for each of the drives A to Y other than the current drive C, lets
// that drive stand for the directory; "--window" asks for the window; FILE
// is a host path opened at once; "--help" and "--version" print and exit 0;
// anything else is a usage error, on standard error with status 2. No
// arguments run the viewer with the current drive alone.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace vyne
