#pragma once

#include <stdexcept>
#include <string>

#include "model/quoted_name.h"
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

// Names in messages are shown by quotedName, a rule of the model's that
// every program's messages share.
using vyne::quotedName;

}  // namespace vyne::tools
