#include "viewer/command_line.h"

#include <cctype>
#include <optional>

#include "version_text.h"

namespace vyne {

namespace {

constexpr std::string_view kDriveOption = "--drive";
constexpr std::string_view kDriveOptionJoined = "--drive=";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr char kMappingMark = '=';

constexpr std::string_view kUsage = "Usage: vyne [--drive LETTER=DIR]... [--help] [--version]\n";
constexpr std::string_view kHelp =
    "Shows fax picture files screen by screen in this terminal.\n"
    "\n"
    "  --drive LETTER=DIR  let drive LETTER: (A to Y, but not C) stand for the\n"
    "                      directory DIR; once for each drive\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Drive C: is the working directory; without --drive it is the only drive.\n";
constexpr std::string_view kErrorLead = "vyne: ";

struct DriveMapping {
    int drive;
    std::string directory;
};

// "A=DIR": a drive letter in either case, "=" and a directory.
std::optional<DriveMapping> readMapping(std::string_view value) {
    if (value.size() < 3 || value[1] != kMappingMark) {
        return std::nullopt;
    }
    const int letter = std::toupper(static_cast<unsigned char>(value[0]));
    const int drive = letter - 'A' + 1;
    if (letter < 'A' || drive > host::Drives::kLastDrive || drive == host::Drives::kCurrentDrive) {
        return std::nullopt;
    }
    return DriveMapping{drive, std::string{value.substr(2)}};
}

PrintAndExit usageError(std::string_view reason) {
    std::string text{kErrorLead};
    text += reason;
    text += '\n';
    text += kUsage;
    return {text, OutputStream::StandardError, kExitUsage};
}

std::string quoted(std::string_view argument) {
    std::string text = "'";
    text += argument;
    text += '\'';
    return text;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    RunViewer run;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == kHelpOption) {
            return PrintAndExit{std::string{kUsage} + std::string{kHelp},
                                OutputStream::StandardOutput, kExitNormal};
        }
        if (argument == kVersionOption) {
            return PrintAndExit{versionText("vyne"), OutputStream::StandardOutput, kExitNormal};
        }

        std::string_view value;
        if (argument == kDriveOption) {
            if (i + 1 == arguments.size()) {
                return usageError("--drive needs LETTER=DIR");
            }
            value = arguments[++i];
        } else if (argument.starts_with(kDriveOptionJoined)) {
            value = argument.substr(kDriveOptionJoined.size());
        } else {
            return usageError("unknown argument " + quoted(argument));
        }

        const std::optional<DriveMapping> mapping = readMapping(value);
        if (!mapping) {
            return usageError(
                "--drive needs LETTER=DIR with a LETTER from A to Y other than C, not " +
                quoted(value));
        }
        if (run.drives.directoryOf(mapping->drive)) {
            return usageError("drive " +
                              std::string(1, static_cast<char>('A' + mapping->drive - 1)) +
                              ": is given twice");
        }
        run.drives.map(mapping->drive, mapping->directory);
    }
    return run;
}

}  // namespace vyne
