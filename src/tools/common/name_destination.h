#pragma once

#include <sys/stat.h>

#include <string>

namespace vyne::tools {

// Where a name leads, its links followed one at a time: to nothing yet (a
// new file at the end of the links), to a regular file, to an open
// descriptor of this process (/dev/stdout, /dev/fd/N, /proc/self/fd/N), or
// to something else; or nowhere, through more links than a path may take.
struct Destination {
    enum class Kind { Nothing, Regular, Descriptor, Other, TooManyLinks };
    Kind kind = Kind::Nothing;
    // The path at the end of the links; the name itself for Other.
    std::string path;
    // The path's own status (lstat) for Regular and Other.
    struct stat status {};
    // For Descriptor.
    int descriptor = -1;
};

Destination destinationOf(const std::string& name);

}  // namespace vyne::tools
