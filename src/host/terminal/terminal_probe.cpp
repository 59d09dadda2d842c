#include "host/terminal/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "host/terminal/terminal_sequences.h"
#include "host/terminal/terminal_writer.h"

namespace vyne::host {

namespace {

// A one-pixel query image that the terminal checks and never shows.
constexpr std::string_view kKittyGraphicsQuery{"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"};
// The largest sixel image the terminal draws (xterm cuts larger ones off).
constexpr std::string_view kSixelGeometryQuery{"\x1b[?2;1;0S"};
constexpr std::string_view kPrimaryAttributesQuery{"\x1b[c"};
constexpr std::size_t kReadChunk = 512;

}  // namespace

ProbeResult probeTerminal(int inputFd, int outputFd, const TerminalEnvironment& environment,
                          KeyDecoder& decoder, std::chrono::milliseconds timeLimit) {
    ProbeResult result;
    if (environment.multiplexer) {
        return result;
    }
    std::string queries;
    if (pointsToKitty(environment)) {
        queries += kKittyGraphicsQuery;
    }
    queries += kCellSizeQuery;
    queries += kSixelGeometryQuery;
    queries += kPrimaryAttributesQuery;
    writeAll(outputFd, queries);

    const auto deadline = KeyDecoder::Clock::now() + timeLimit;
    std::array<char, kReadChunk> bytes{};
    while (!result.answers.primaryAttributes) {
        const auto now = KeyDecoder::Clock::now();
        if (now >= deadline) {
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd in{inputFd, POLLIN, 0};
        const int ready = ::poll(&in, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        const ssize_t count = ::read(inputFd, bytes.data(), bytes.size());
        if (count <= 0) {
            break;
        }
        const std::string_view chunk(bytes.data(), static_cast<std::size_t>(count));
        for (DecodedInput& input : decoder.feed(chunk, KeyDecoder::Clock::now())) {
            if (input.kind == InputKind::Answer) {
                noteAnswer(result.answers, input.text);
            } else {
                result.typedAhead.push_back(std::move(input));
            }
        }
    }
    return result;
}

}  // namespace vyne::host
