#pragma once

namespace vyne {

// The exit statuses of every program of the project.
enum class ExitStatus {
    Success = 0,
    // A failure report ended the viewer, a conversion failed, or the host
    // could not do its part.
    Failure = 1,
    // The command line is wrong, or the viewer has neither a terminal nor a
    // desktop to run in.
    Usage = 2,
    // A break ended the viewer, as a shell reports a program ended by SIGINT.
    Break = 130,
};

// The status as main returns it.
constexpr int exitCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace vyne
