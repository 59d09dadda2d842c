#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyne {
namespace {

constexpr std::string_view kUsageLine = "Usage: vyne [--drive LETTER=DIR]";
// Every program of the project ends a usage error so.
constexpr std::string_view kSeeHelp = " (see vyne --help)\n";

struct RunCase {
    std::vector<std::string_view> arguments;
    std::map<int, std::string> mapped;  // drive number to directory
};

class CommandLineRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRuns, MapsEachDriveGivenAndNoOther) {
    const RunCase& c = GetParam();
    const CommandLine command = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<RunViewer>(command));
    const host::Drives& drives = std::get<RunViewer>(command).drives;

    EXPECT_EQ(drives.directoryOf(0), ".");
    EXPECT_EQ(drives.directoryOf(3), ".");
    for (int drive = 1; drive <= 25; ++drive) {
        if (drive == 3) {
            continue;
        }
        const auto mapped = c.mapped.find(drive);
        if (mapped == c.mapped.end()) {
            EXPECT_FALSE(drives.directoryOf(drive).has_value()) << "drive " << drive;
        } else {
            EXPECT_EQ(drives.directoryOf(drive), mapped->second) << "drive " << drive;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRuns,
    ::testing::Values(
        RunCase{{}, {}}, RunCase{{"--drive", "A=/media/floppy"}, {{1, "/media/floppy"}}},
        RunCase{{"--drive", "b=faxes"}, {{2, "faxes"}}}, RunCase{{"--drive=A=/a"}, {{1, "/a"}}},
        RunCase{{"--drive", "Y=/y"}, {{25, "/y"}}}, RunCase{{"--drive", "D==odd"}, {{4, "=odd"}}},
        RunCase{{"--drive", "A=/a", "--drive=B=/b b", "--drive", "e=/e"},
                {{1, "/a"}, {2, "/b b"}, {5, "/e"}}}));

struct HostCase {
    std::vector<std::string_view> arguments;
    bool window;
    std::optional<std::string> file;
    std::map<int, std::string> mapped;
};

class CommandLineHosts : public ::testing::TestWithParam<HostCase> {};

TEST_P(CommandLineHosts, ChoosesTheWindowAndTheFileToOpen) {
    const HostCase& c = GetParam();
    const CommandLine command = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<RunViewer>(command));
    const RunViewer& run = std::get<RunViewer>(command);
    EXPECT_EQ(run.window, c.window);
    EXPECT_EQ(run.file, c.file);
    for (const auto& [drive, directory] : c.mapped) {
        EXPECT_EQ(run.drives.directoryOf(drive), directory) << "drive " << drive;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineHosts,
    ::testing::Values(
        HostCase{{}, false, std::nullopt, {}}, HostCase{{"--window"}, true, std::nullopt, {}},
        HostCase{{"FAX1.DAT"}, false, "FAX1.DAT", {}},
        HostCase{{"/home/u/Faxes/chart 2.dat", "--window"}, true, "/home/u/Faxes/chart 2.dat", {}},
        // Options shortened to a unique beginning.
        HostCase{{"--win", "--dr", "A=/a", "x"}, true, "x", {{1, "/a"}}},
        HostCase{{"--d=b=/b", "--w"}, true, std::nullopt, {{2, "/b"}}},
        // After "--" a FILE may begin with "-".
        HostCase{{"--window", "--", "--help"}, true, "--help", {}},
        HostCase{{"--", "-"}, false, "-", {}},
        HostCase{{"--drive", "A=/a", "extra"}, false, "extra", {{1, "/a"}}}));

struct PrintCase {
    std::vector<std::string_view> arguments;
    OutputStream stream;
    int status;
    std::string_view opening;  // what the text begins with
};

class CommandLinePrints : public ::testing::TestWithParam<PrintCase> {};

TEST_P(CommandLinePrints, PrintsAndExitsWithoutRunningTheViewer) {
    const PrintCase& c = GetParam();
    const CommandLine command = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<PrintAndExit>(command));
    const PrintAndExit& print = std::get<PrintAndExit>(command);

    EXPECT_EQ(print.stream, c.stream);
    EXPECT_EQ(exitCode(print.status), c.status);
    EXPECT_TRUE(print.text.starts_with(c.opening)) << print.text;
    EXPECT_TRUE(print.text.ends_with('\n')) << print.text;
    if (c.stream == OutputStream::StandardError) {
        EXPECT_TRUE(print.text.ends_with(kSeeHelp)) << print.text;
    }
}

PrintCase usageError(std::vector<std::string_view> arguments) {
    return {std::move(arguments), OutputStream::StandardError, 2, "vyne: "};
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLinePrints,
    ::testing::Values(
        PrintCase{{"--help"}, OutputStream::StandardOutput, 0, kUsageLine},
        PrintCase{
            {"--version"},
            OutputStream::StandardOutput,
            0,
            "vyne 1.24\nCopyright (C) 2026 the Vyne authors; MIT License, without warranty.\n"},
        PrintCase{{"--drive", "A=/a", "--help"}, OutputStream::StandardOutput, 0, kUsageLine},
        PrintCase{{"--help", "--no-such"}, OutputStream::StandardOutput, 0, kUsageLine},
        PrintCase{{"--he"}, OutputStream::StandardOutput, 0, kUsageLine},
        PrintCase{{"FILE", "--vers"}, OutputStream::StandardOutput, 0, "vyne 1.24\n"},
        // Anything else is a usage error.
        usageError({"--no-such"}), usageError({"-h"}), usageError({"--HELP"}),
        usageError({"--version=2"}), usageError({"FAX1.DAT", "FAX2.DAT"}), usageError({""}),
        usageError({"--no-such", "--help"}), usageError({"--drive"}), usageError({"--drive", "A"}),
        usageError({"--drive", "A="}), usageError({"--drive", "A:"}),
        usageError({"--drive", "A:/a"}), usageError({"--drive", "=/a"}),
        usageError({"--drive", "AB=/a"}), usageError({"--drive", "1=/a"}),
        usageError({"--drive", "@=/a"}), usageError({"--drive", "Z=/z"}),
        // Drive C is the working directory.
        usageError({"--drive", "C=/c"}), usageError({"--drive", "c=/c"}), usageError({"--drive=A"}),
        usageError({"--drive="}), usageError({"--drive", "A=/a", "--drive", "a=/b"}),
        usageError({"--drive", "A=/a", "extra", "more"}), usageError({"--window=yes"}),
        usageError({"--dr"}), usageError({"---help"}), usageError({"-w"})));

// What was typed is quoted in a usage error, a newline or an escape in it
// escaped: the report stays one line, and nothing of it reaches the
// terminal raw.
TEST(CommandLine, UsageErrorsQuoteWhatWasTyped) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string text;
    };
    for (const Case& c : {
             Case{{"--no\nsuch"}, "vyne: unknown option '--no\\nsuch' (see vyne --help)\n"},
             Case{{"--drive", "A\x1b[2J"},
                  "vyne: --drive needs LETTER=DIR with a LETTER from A to Y other than C, not "
                  "'A\\x1b[2J' (see vyne --help)\n"},
             Case{{"F1", "F\n2"}, "vyne: only one FILE, not also 'F\\n2' (see vyne --help)\n"},
         }) {
        const CommandLine command = parseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<PrintAndExit>(command)) << c.text;
        EXPECT_EQ(std::get<PrintAndExit>(command).text, c.text);
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const auto command = parseCommandLine({"--help"});
    ASSERT_TRUE(std::holds_alternative<PrintAndExit>(command));
    const std::string& text = std::get<PrintAndExit>(command).text;
    for (const std::string_view option :
         {"--drive LETTER=DIR", "--window", "--help", "--version", "FILE"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace vyne
