#include "tools/common/standard_streams.h"

#include <unistd.h>

#include <cerrno>

#include "host/program_entry.h"
#include "model/quoted_name.h"
#include "tools/common/name_destination.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

std::string shownName(const std::string& name, int descriptor) {
    return name == kStandardStreamName ? std::string(host::standardStreamName(descriptor))
                                       : quotedName(name);
}

void refuseClosedStream(int descriptor) {
    if (host::closedAtStart(descriptor)) {
        throw ToolFailure(std::string(host::standardStreamName(descriptor)), systemReason(EBADF));
    }
}

void refuseClosedStream(const std::string& name) {
    // Where every stream is there, no name needs to be followed.
    if (!host::closedAtStart(STDIN_FILENO) && !host::closedAtStart(STDOUT_FILENO) &&
        !host::closedAtStart(STDERR_FILENO)) {
        return;
    }
    const Destination destination = destinationOf(name);
    if (destination.kind == Destination::Kind::Descriptor) {
        refuseClosedStream(destination.descriptor);
    }
}

}  // namespace vyne::tools
