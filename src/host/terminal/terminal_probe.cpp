#include "host/terminal/terminal_probe.h"

#include <poll.h>

#include <cerrno>
#include <string>

#include "host/terminal/input_reading.h"
#include "host/terminal/terminal_sequences.h"
#include "host/terminal/terminal_writer.h"

namespace vyne::host {

ProbeResult probeTerminal(int inputFd, int outputFd, const TerminalEnvironment& environment,
                          KeyDecoder& decoder, std::chrono::milliseconds timeLimit) {
    ProbeResult result;
    if (environment.multiplexer) {
        return result;
    }
    std::string queries;
    if (hasItsOwnWindow(environment)) {
        queries += kKittyGraphicsQuery;
    }
    queries += kCellSizeQuery;
    queries += kSixelGeometryQuery;
    queries += kPrimaryAttributesQuery;
    writeAll(outputFd, queries);

    const auto deadline = KeyDecoder::Clock::now() + timeLimit;
    while (!result.answers.primaryAttributes) {
        const int left = millisecondsUntil(deadline);
        if (left == 0) {
            break;
        }
        pollfd in{inputFd, POLLIN, 0};
        const int ready = ::poll(&in, 1, left);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        DecodedRead read = readDecoded(inputFd, decoder);
        if (read.closed) {
            break;
        }
        for (DecodedInput& input : read.inputs) {
            if (input.kind == InputKind::Answer) {
                noteAnswer(result.answers, input.answer);
            } else {
                result.typedAhead.push_back(std::move(input));
            }
        }
    }
    return result;
}

}  // namespace vyne::host
