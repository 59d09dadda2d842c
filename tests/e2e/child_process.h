#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vyne::e2e {

// What the kernel shows of the program under test while it runs, through
// /proc; every answer is empty when it cannot be read.

// The one live process this test process has started.
std::optional<pid_t> onlyChild();
std::optional<pid_t> onlyChildOf(pid_t parent);

// The read position of the process's open file whose path ends in "/name".
std::optional<std::uint64_t> openFilePosition(pid_t process, std::string_view name);

// The process's state letter as the kernel shows it: "R" running, "S"
// sleeping, "T" stopped by a signal, and so on.
std::optional<char> processState(pid_t process);

// The bytes the process has read so far, from files and the terminal alike.
std::optional<std::uint64_t> bytesReadBy(pid_t process);

// The peak resident set of the largest child this process has waited for,
// in bytes (what wait4 reports of each child, the largest kept).
std::uint64_t peakResidentBytesOfWaitedChildren();

}  // namespace vyne::e2e
