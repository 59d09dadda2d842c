#pragma once

#include <cstdint>
#include <optional>

#include "services/failure_code.h"

namespace vyne {

class Console;

// The device "KYBD" open as a file: every character read waits for a key
// and gives its code; an extended key gives code 0, then its scan code.
// It has no end, so the end test is an illegal function call.
class KeyboardStream {
public:
    explicit KeyboardStream(Console& console) : console_(&console) {}

    std::uint8_t read();
    bool atEnd();
    // Where the calls that follow come from, for a failure report.
    void callFrom(const CallSite& site) { site_ = site; }

private:
    Console* console_;
    std::optional<std::uint8_t> pending_;
    CallSite site_;
};

}  // namespace vyne
