/*
 * Turns the program's arguments into either a RunViewer, holding the drives, the window choice and
 * the file to start with, or a PrintAndExit that ends the run. The arguments are first split into
 * options and operands. The options are then applied in order to one RunViewer, and the first that
 * asks for help or the version, or that fails, decides the result. Only after that do a splitting
 * error and the operands count.
 */
#include "app/command_line.h"

#include <array>
#include <cctype>
#include <optional>

#include "host/command_words.h"
#include "model/quoted_name.h"

namespace vyne {

namespace {

const std::string kDriveOption = "--drive";
const std::string kWindowOption = "--window";
const std::string kHelpOption = "--help";
const std::string kVersionOption = "--version";
constexpr char kMappingMark = '=';

constexpr std::string_view kHelp =
    "Usage: vyne [--drive LETTER=DIR]... [--window] [--help] [--version] [FILE]\n"
    "Shows fax picture files screen by screen in this terminal or in a window.\n"
    "\n"
    "  --drive LETTER=DIR  let drive LETTER: (A to Y, but not C) stand for the\n"
    "                      directory DIR; once for each drive\n"
    "  --window            show the viewer in a window of its own\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Drive C: is the working directory; without --drive it is the only drive.\n"
    "FILE, a path of any directory, is shown at once, starting at the format\n"
    "prompt. Without a terminal on standard input and output, the viewer opens\n"
    "its window where a desktop is there.\n";

struct DriveMapping {
    int drive;
    std::string directory;
};

// "A=DIR": a drive letter in either case, "=" and a directory.
std::optional<DriveMapping> readMapping(std::string_view value) {
    // The size test comes first so that value[1] exists. The shortest value taken has three
    // characters, such as "A=."; "A=" names no directory and is refused.
    if (value.size() < 3 || value[1] != kMappingMark) {
        return std::nullopt;
    }
    // The cast matters because toupper is undefined for a negative char other than EOF, which a
    // byte above 127 can be.
    const int letter = std::toupper(static_cast<unsigned char>(value[0]));
    // Drives count from A as 1, so "b=DIR" gives 'B' - 'A' + 1 = 2.
    const int drive = letter - 'A' + 1;
    if (letter < 'A' || drive > host::Drives::kLastDrive || drive == host::Drives::kCurrentDrive) {
        return std::nullopt;
    }
    return DriveMapping{drive, std::string{value.substr(2)}};
}

PrintAndExit usageError(std::string_view reason) {
    return host::usageError(kViewerProgram, reason);
}

// The arguments as the program got them, its name first.
class ArgumentVector {
public:
    explicit ArgumentVector(const std::vector<std::string_view>& arguments) {
        words_.emplace_back(kViewerProgram);
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        // Pointers are taken only once words_ is complete: a later insertion could move the
        // strings and leave earlier pointers dangling. The copies also supply the ending NUL that
        // a string_view need not have.
        for (const std::string& word : words_) {
            pointers_.push_back(word.c_str());
        }
        // The list ends in a null pointer as main's argv does; count() leaves it out.
        pointers_.push_back(nullptr);
    }
    int count() const { return static_cast<int>(words_.size()); }
    const char* const* data() const { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<const char*> pointers_;
};

std::optional<PrintAndExit> addDrive(RunViewer& run, std::string_view value) {
    const std::optional<DriveMapping> mapping = readMapping(value);
    if (!mapping) {
        return usageError("--drive needs LETTER=DIR with a LETTER from A to Y other than C, not " +
                          quotedName(value));
    }
    // A repeated letter is refused, so a later --drive never silently replaces an earlier one.
    if (run.drives.directoryOf(mapping->drive)) {
        return usageError("drive " + std::string(1, static_cast<char>('A' + mapping->drive - 1)) +
                          ": is given twice");
    }
    run.drives.map(mapping->drive, mapping->directory);
    return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    const ArgumentVector argv(arguments);
    // The first list holds options that stand alone, the second the one with a value, which the
    // loop below dereferences.
    const host::CommandWords words = host::CommandWords::split(
        argv.count(), argv.data(), {kWindowOption, kHelpOption, kVersionOption}, {kDriveOption});
    RunViewer run;
    for (const host::CommandWords::Option& option : words.options) {
        // Order decides: "--help --drive Q" shows the help, while "--drive Q --help" is a usage
        // error.
        if (option.name == kHelpOption) {
            return host::showHelp(kHelp);
        }
        if (option.name == kVersionOption) {
            return host::showVersion(kViewerProgram);
        }
        if (option.name == kWindowOption) {
            run.window = true;
        } else if (auto error = addDrive(run, *option.value)) {
            return *error;
        }
    }
    // The options before a word that cannot be taken have had their say.
    if (words.error) {
        return usageError(*words.error);
    }
    if (words.operands.size() > 1) {
        return usageError("only one FILE, not also " + quotedName(words.operands[1]));
    }
    if (words.operands.size() == 1) {
        // An empty argument still counts as an operand, and would otherwise set run.file to an
        // empty path.
        if (words.operands.front().empty()) {
            return usageError("FILE must not be empty");
        }
        run.file = words.operands.front();
    }
    return run;
}

}  // namespace vyne
