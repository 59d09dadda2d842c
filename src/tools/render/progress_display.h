#pragma once

#include <chrono>
#include <string_view>

namespace vyne::tools::progress_display {

// What the progress lines of the converters have in common: how long a run
// stays quiet before a line appears, how often it is redrawn at most, the
// unit it counts bytes in, and the escape that takes the line away again.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRefreshTime = std::chrono::milliseconds(250);
constexpr double kMegabyte = 1e6;
constexpr std::string_view kEraseLine = "\r\x1b[K";

}  // namespace vyne::tools::progress_display
