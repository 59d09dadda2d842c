#include <cstdio>
#include <exception>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/viewer_host.h"
#include "host/drives.h"
#include "host/terminal/terminal_session.h"
#include "host/window/window_session.h"
#include "services/exit_status.h"
#include "services/program_end.h"
#include "viewer/dialogue.h"

namespace {

void writeReport(const vyne::ProgramEnd& end) {
    if (!end.report().empty()) {
        std::fprintf(stderr, "%s\n", end.report().c_str());
    }
}

// The window when asked for; else the terminal, whose too-small notice
// offers the window where a desktop is; started from a desktop launcher,
// with no terminal, the window.
vyne::ViewerHost openHost(const vyne::RunViewer& run) {
    if (run.window) {
        return vyne::ViewerHost(vyne::host::WindowSession::open());
    }
    const bool desktop = vyne::host::WindowSession::desktopAvailable();
    try {
        return vyne::ViewerHost(vyne::host::TerminalSession::open({desktop}));
    } catch (const vyne::host::NotATerminal&) {
        if (desktop) {
            return vyne::ViewerHost(vyne::host::WindowSession::open());
        }
        throw;
    }
}

// The report of a failure or a break is shown again once the terminal is
// restored. In the window it stays, showing the report, until a key or its
// closing; closing it earlier ends the program at once.
int runViewer(const vyne::RunViewer& run) {
    vyne::ViewerHost host = openHost(run);
    try {
        const vyne::ProgramEnd end = vyne::runDialogue(host, host, run.drives, run.file);
        host.closeTerminal();
        writeReport(end);
        if (host.window() != nullptr && !end.report().empty()) {
            host.window()->holdEnded();
        }
        return end.exitStatus();
    } catch (const vyne::host::WindowClosed&) {
        return vyne::exitCode(vyne::ExitStatus::Break);
    }
}

int runProgram(const std::vector<std::string_view>& arguments) {
    const vyne::CommandLine command = vyne::parseCommandLine(arguments);
    if (const auto* print = std::get_if<vyne::PrintAndExit>(&command)) {
        return vyne::exitCode(vyne::host::printAndExit(vyne::kViewerProgram, *print));
    }
    try {
        return runViewer(std::get<vyne::RunViewer>(command));
    } catch (const vyne::host::WindowUnavailable& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return vyne::exitCode(vyne::ExitStatus::Usage);
    } catch (const vyne::host::NotATerminal& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return vyne::exitCode(vyne::ExitStatus::Usage);
    } catch (const std::exception& error) {
        // Anything else the host could not do: the terminal has been given
        // back by the time the exception arrives here.
        std::fprintf(stderr, "%s: %s\n", vyne::kViewerProgram, error.what());
        return vyne::exitCode(vyne::ExitStatus::Failure);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return vyne::host::runMain([&] { return runProgram(arguments); });
}
