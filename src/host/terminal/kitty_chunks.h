#pragma once

#include <string>
#include <string_view>

namespace vyne::host {

// A kitty graphics transfer of payload (base64) in commands of at most 4096
// payload characters: the first with firstKeys, each with m=1 but the last,
// which says m=0; no command is empty.
std::string chunkedCommands(std::string_view payload, std::string_view firstKeys);

}  // namespace vyne::host
