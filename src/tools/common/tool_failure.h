#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "services/exit_status.h"

namespace vyne::tools {

// The statuses every program of the project exits with.
using vyne::ExitStatus;

// A failure that ends a tool: the file it concerns and why, or a whole
// message.
class ToolFailure : public std::runtime_error {
public:
    ToolFailure(const std::string& subject, const std::string& reason)
        : std::runtime_error(subject + ": " + reason) {}
    explicit ToolFailure(const std::string& message) : std::runtime_error(message) {}
};

// A command line that the tool cannot carry out.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason text of the current errno, or of the given one.
std::string systemReason();
std::string systemReason(int error);

// A name as messages show it: in single quotes, with whatever a terminal
// would act on escaped as in C ("\n", "\t", "\r", "\xHH"), and with the
// quote and the backslash escaped, so that a message stays one line and
// shows every byte of the name. Well-formed UTF-8 is kept, but for the C1
// controls.
std::string quotedName(std::string_view name);

}  // namespace vyne::tools
