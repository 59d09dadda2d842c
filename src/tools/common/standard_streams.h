#pragma once

#include <string>
#include <string_view>

namespace vyne::tools {

// The name that stands for the standard input or output where a file's name
// goes.
inline constexpr std::string_view kStandardStreamName = "-";

// A name as messages show it: the standard stream (given by descriptor)
// for "-", else the name quoted.
std::string shownName(const std::string& name, int descriptor);

// A standard stream that the program was started without is closed to the
// user, though /dev/null stands there (so that no file the program opens
// takes its number): reading or writing it, by "-" or by a name that leads
// to it (/dev/stdin, /dev/stdout, /dev/fd/N, /proc/self/fd/N), fails
// before anything is read or written.

// Throws ToolFailure "standard input: Bad file descriptor" (or output, or
// error) when the descriptor is such a stream.
void refuseClosedStream(int descriptor);
// The same for the descriptor that a name leads to, if it leads to one.
void refuseClosedStream(const std::string& name);

}  // namespace vyne::tools
