#include <cstdio>
#include <exception>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "host/drives.h"
#include "host/terminal/terminal_session.h"
#include "host/window/window_session.h"
#include "services/console.h"
#include "services/exit_status.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "viewer/main_loop.h"

namespace {

// Runs the dialogue on a host's display and keyboard until the program ends.
template <class Session>
vyne::ProgramEnd runDialogue(Session& session, const vyne::RunViewer& run) {
    vyne::Console console(session.display(), session.keyboard());
    vyne::FileService files(console, run.drives);
    try {
        vyne::MainLoop(console, files, run.file).run();
    } catch (const vyne::ProgramEnd& end) {
        return end;
    }
}

void writeReport(const vyne::ProgramEnd& end) {
    if (!end.report().empty()) {
        std::fprintf(stderr, "%s\n", end.report().c_str());
    }
}

// The report of a failure or a break is shown again once the terminal is
// restored.
int runInTerminal(const vyne::RunViewer& run) {
    const vyne::ProgramEnd end = [&] {
        const auto terminal = vyne::host::TerminalSession::open();
        return runDialogue(*terminal, run);
    }();
    writeReport(end);
    return end.exitStatus();
}

// After a failure or a break the window stays, showing the report, until a
// key or its closing; closing it earlier ends the program at once.
int runInWindow(const vyne::RunViewer& run) {
    const auto window = vyne::host::WindowSession::open();
    try {
        const vyne::ProgramEnd end = runDialogue(*window, run);
        writeReport(end);
        if (!end.report().empty()) {
            window->holdEnded();
        }
        return end.exitStatus();
    } catch (const vyne::host::WindowClosed&) {
        return vyne::exitCode(vyne::ExitStatus::Break);
    }
}

int runViewer(const vyne::RunViewer& run) {
    if (run.window) {
        return runInWindow(run);
    }
    try {
        return runInTerminal(run);
    } catch (const vyne::host::NotATerminal& error) {
        // Started from a desktop launcher: the window instead.
        if (vyne::host::WindowSession::desktopAvailable()) {
            return runInWindow(run);
        }
        std::fprintf(stderr, "%s\n", error.what());
        return vyne::exitCode(vyne::ExitStatus::Usage);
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
