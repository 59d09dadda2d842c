#pragma once

namespace vyne {

// The viewer's exit statuses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 1;  // a failure report ended it, or the host failed
// Standard input or output is not a terminal, or the command line is wrong.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBreak = 130;  // as a shell reports a program ended by SIGINT

}  // namespace vyne
