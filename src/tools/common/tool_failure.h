#pragma once

#include <stdexcept>
#include <string>

#include "services/exit_status.h"

namespace vyne::tools {

// The statuses every program of the project exits with.
using vyne::ExitStatus;

// A failure that ends a tool: the file it concerns and why.
class ToolFailure : public std::runtime_error {
public:
    ToolFailure(const std::string& subject, const std::string& reason)
        : std::runtime_error(subject + ": " + reason) {}
};

// A command line that the tool cannot carry out.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reason text of the current errno.
std::string systemReason();

}  // namespace vyne::tools
