#pragma once

#include "model/key.h"

namespace vyne {

// Delivers keys as one character, or code 0 and the PC scan code for an
// extended key, plus the break flag that Ctrl-Break (or SIGINT) raises.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // The next waiting key, consumed, or the empty key when none waits.
    virtual Key poll() = 0;
    // Blocks without spinning until a key waits or the break flag is raised;
    // returns the key, or the empty key when woken by the break flag.
    virtual Key wait() = 0;
    // Returns whether the break flag was raised, and clears it.
    virtual bool takeBreak() = 0;
};

}  // namespace vyne
