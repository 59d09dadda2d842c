#include "host/terminal/input_reading.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

namespace vyne::host {

namespace {
constexpr std::size_t kReadChunk = 512;
}  // namespace

DecodedRead readDecoded(int inputFd, KeyDecoder& decoder) {
    std::array<char, kReadChunk> bytes{};
    const ssize_t count = ::read(inputFd, bytes.data(), bytes.size());
    if (count > 0) {
        return {decoder.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)),
                             KeyDecoder::Clock::now()),
                false};
    }
    return {{}, count == 0 || (errno != EINTR && errno != EAGAIN)};
}

int millisecondsUntil(KeyDecoder::TimePoint when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - KeyDecoder::Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace vyne::host
