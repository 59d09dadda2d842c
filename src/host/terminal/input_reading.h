#pragma once

#include <vector>

#include "host/terminal/key_decoder.h"

namespace vyne::host {

// One read of what the terminal has sent, decoded as it arrives; closed
// once the input has ended (end of file, or an error other than an
// interrupted or empty read).
struct DecodedRead {
    std::vector<DecodedInput> inputs;
    bool closed = false;
};
DecodedRead readDecoded(int inputFd, KeyDecoder& decoder);

// The milliseconds until a time point, rounded up, for poll; 0 once it has
// passed.
int millisecondsUntil(KeyDecoder::TimePoint when);

}  // namespace vyne::host
