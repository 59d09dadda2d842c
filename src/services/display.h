#pragma once

#include "model/screen_model.h"

namespace vyne {

// Shows the screen model to the user. A display keeps whatever it needs to
// send only what changed since the last call.
class Display {
public:
    virtual ~Display() = default;
    virtual void present(const ScreenModel& screen) = 0;
    // Two short tones, high then low, where the host can sound them.
    virtual void beep() = 0;
    // The screen changes while nobody waits for a key (a long picture being
    // drawn): the host shows it, and looks at its events, when a frame is
    // due by its own clock. Nothing happens where it has none.
    virtual void frameMayBeDue(const ScreenModel& /*screen*/) {}
};

}  // namespace vyne
