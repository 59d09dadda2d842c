#include "services/keyboard_stream.h"

#include "services/console.h"
#include "services/runtime_failure.h"

namespace vyne {

std::uint8_t KeyboardStream::read() {
    if (pending_) {
        const std::uint8_t code = *pending_;
        pending_.reset();
        return code;
    }
    const Key key = console_->waitForKey();
    if (key.size() > 1) {
        pending_ = static_cast<std::uint8_t>(key[1]);
    }
    return static_cast<std::uint8_t>(key[0]);
}

bool KeyboardStream::atEnd() {
    failWith(*console_, FailureCode::IllegalFunctionCall, LocationCode::of(site_));
}

}  // namespace vyne
