#pragma once

#include <stdexcept>
#include <string>

namespace vyne::tools {

enum class ExitStatus { Success = 0, Failure = 1, Usage = 2 };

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
