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

    // Waiting for a key cannot fail, so the place of a read goes unused.
    std::uint8_t read(const CallSite& site = {});
    // Fails at the given place.
    [[noreturn]] bool atEnd(const CallSite& site = {});

private:
    Console* console_;
    std::optional<std::uint8_t> pending_;
};

}  // namespace vyne
