#include "host/program_entry.h"

#include <cstdio>

#include "version_text.h"

namespace vyne::host {

PrintAndExit showHelp(std::string_view text) {
    return {std::string{text}, OutputStream::StandardOutput, ExitStatus::Success};
}

PrintAndExit showVersion(std::string_view program) {
    return {vyne::versionText(program), OutputStream::StandardOutput, ExitStatus::Success};
}

PrintAndExit usageError(std::string_view program, std::string_view reason) {
    std::string text{program};
    text += ": ";
    text += reason;
    text += " (see ";
    text += program;
    text += " --help)\n";
    return {text, OutputStream::StandardError, ExitStatus::Usage};
}

ExitStatus printAndExit(std::string_view /*program*/, const PrintAndExit& print) {
    std::FILE* stream = print.stream == OutputStream::StandardError ? stderr : stdout;
    std::fwrite(print.text.data(), 1, print.text.size(), stream);
    return print.status;
}

int runMain(const std::function<int()>& program) { return program(); }

}  // namespace vyne::host
