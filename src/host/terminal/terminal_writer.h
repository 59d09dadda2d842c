#pragma once

#include <string_view>

namespace vyne::host {

// Writes all of bytes to fd, going on after interruptions; gives up quietly
// when the terminal is gone.
void writeAll(int fd, std::string_view bytes);

}  // namespace vyne::host
