#include "tools/common/tool_main.h"

#include <cstdio>
#include <new>
#include <string>

namespace vyne::tools {

int runTool(std::string_view program, const std::function<ExitStatus()>& work) {
    const std::string name(program);
    try {
        return static_cast<int>(work());
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), error.what(), name.c_str());
        return static_cast<int>(ExitStatus::Usage);
    } catch (const ToolFailure& error) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", name.c_str());
    }
    return static_cast<int>(ExitStatus::Failure);
}

Warn warningsOnStandardError(std::string_view program) {
    return [name = std::string(program)](const std::string& warning) {
        std::fprintf(stderr, "%s: warning: %s\n", name.c_str(), warning.c_str());
    };
}

}  // namespace vyne::tools
