#pragma once

#include <exception>

#include "model/text.h"

namespace vyne {

enum class EndKind { Normal, Failure, Break };

// Thrown to end the program; caught once, in main, after every destructor on
// the way has closed its file or restored its part of the terminal.
class ProgramEnd : public std::exception {
public:
    ProgramEnd(EndKind kind, Text report) : kind_(kind), report_(std::move(report)) {}

    EndKind kind() const { return kind_; }
    // The line that was printed on the screen as the report, empty after a
    // normal end.
    const Text& report() const { return report_; }
    int exitStatus() const;
    const char* what() const noexcept override { return "program end"; }

private:
    EndKind kind_;
    Text report_;
};

}  // namespace vyne
