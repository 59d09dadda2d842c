#pragma once

#include <chrono>

#include "model/screen_model.h"

namespace vyne {

// The blinking of the underline cursor of line input: lit for one phase,
// dark for the next, counted from when the cursor last moved or appeared,
// so that typing shows it lit at once.
class CursorBlink {
public:
    using Clock = std::chrono::steady_clock;
    // The old screen's cursor is lit for eight of its sixty frames a second
    // and dark for the next eight.
    static constexpr std::chrono::milliseconds kPhase{133};

    // The screen shown changes from before (none at first) to after: a
    // cursor that moves or appears starts its blink again.
    void follow(const ScreenModel* before, const ScreenModel& after, Clock::time_point now) {
        if (before == nullptr || before->cursorVisible != after.cursorVisible ||
            before->cursorRow != after.cursorRow || before->cursorColumn != after.cursorColumn) {
            since_ = now;
        }
    }
    bool lit(Clock::time_point now) const { return (now - since_) / kPhase % 2 == 0; }
    // When the cursor next goes on or off after now.
    Clock::time_point nextChange(Clock::time_point now) const {
        const auto phases = (now - since_) / kPhase;
        return since_ + (phases + 1) * kPhase;
    }

private:
    Clock::time_point since_{};
};

}  // namespace vyne
