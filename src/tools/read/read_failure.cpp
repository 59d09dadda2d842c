/*
 * Turns a reader's failure into a ToolFailure, the stream's error flag deciding which of two
 * reasons is told.
 */
#include "tools/read/read_failure.h"

#include "tools/common/tool_failure.h"

namespace vyne::tools {

void failReading(std::FILE* stream, const std::string& subject, const std::string& reason) {
    if (std::ferror(stream) != 0) {
        throw ToolFailure(subject, "read failed: " + systemReason());
    }
    throw ToolFailure(subject, reason);
}

}  // namespace vyne::tools
