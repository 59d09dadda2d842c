#include "tools/common/tool_main.h"

#include <cstdio>
#include <new>
#include <string>

namespace vyne::tools {

int runTool(std::string_view program, const std::function<ExitStatus()>& work) {
    return host::runMain([&] {
        const std::string name(program);
        try {
            return exitCode(work());
        } catch (const UsageError& error) {
            return exitCode(host::printAndExit(program, host::usageError(program, error.what())));
        } catch (const ToolFailure& error) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "%s: out of memory\n", name.c_str());
        }
        return exitCode(ExitStatus::Failure);
    });
}

ExitStatus printHelp(std::string_view program, std::string_view help) {
    return host::printAndExit(program, host::showHelp(help));
}

ExitStatus printVersion(std::string_view program) {
    return host::printAndExit(program, host::showVersion(program));
}

Warn warningsOnStandardError(std::string_view program) {
    return [name = std::string(program)](const std::string& warning) {
        std::fprintf(stderr, "%s: warning: %s\n", name.c_str(), warning.c_str());
    };
}

}  // namespace vyne::tools
