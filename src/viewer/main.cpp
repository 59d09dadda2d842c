#include <cstdio>
#include <exception>
#include <string_view>
#include <variant>
#include <vector>

#include "host/drives.h"
#include "host/terminal/terminal_session.h"
#include "services/console.h"
#include "services/exit_status.h"
#include "services/file_service.h"
#include "services/program_end.h"
#include "viewer/command_line.h"
#include "viewer/main_loop.h"

namespace {

// Runs the viewer in the terminal; the report of a failure or a break is
// returned so that it can be shown again once the terminal is restored.
vyne::ProgramEnd runViewer(const vyne::host::Drives& drives) {
    const auto terminal = vyne::host::TerminalSession::open();
    vyne::Console console(terminal->display(), terminal->keyboard());
    vyne::FileService files(console, drives);
    try {
        vyne::MainLoop(console, files).run();
    } catch (const vyne::ProgramEnd& end) {
        return end;
    }
}

int printAndExit(const vyne::PrintAndExit& print) {
    std::FILE* stream = print.stream == vyne::OutputStream::StandardError ? stderr : stdout;
    std::fputs(print.text.c_str(), stream);
    return print.status;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const vyne::CommandLine command = vyne::parseCommandLine(arguments);
    if (const auto* print = std::get_if<vyne::PrintAndExit>(&command)) {
        return printAndExit(*print);
    }
    try {
        const vyne::host::Drives& drives = std::get<vyne::RunViewer>(command).drives;
        const vyne::ProgramEnd end = runViewer(drives);
        if (!end.report().empty()) {
            std::fprintf(stderr, "%s\n", end.report().c_str());
        }
        return end.exitStatus();
    } catch (const vyne::host::NotATerminal& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return vyne::kExitUsage;
    } catch (const std::exception& error) {
        // Anything else the host could not do: the terminal has been given
        // back by the time the exception arrives here.
        std::fprintf(stderr, "vyne: %s\n", error.what());
        return vyne::kExitFailure;
    }
}
