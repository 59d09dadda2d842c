#pragma once

#include <chrono>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_capabilities.h"

namespace vyne::host {

struct ProbeResult {
    TerminalAnswers answers;
    // What the user typed while the terminal was being asked, in order.
    std::vector<DecodedInput> typedAhead;
};

inline constexpr std::chrono::milliseconds kProbeTimeLimit{200};

// Asks the terminal what it can do and collects the answers, within one
// wait that the answer to the primary device attributes query (sent last)
// ends early. The decoder goes on decoding keys afterwards.
ProbeResult probeTerminal(int inputFd, int outputFd, const TerminalEnvironment& environment,
                          KeyDecoder& decoder,
                          std::chrono::milliseconds timeLimit = kProbeTimeLimit);

}  // namespace vyne::host
