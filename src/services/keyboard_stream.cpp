#include "services/keyboard_stream.h"

#include "services/console.h"
#include "services/runtime_failure.h"

namespace vyne {

std::uint8_t KeyboardStream::read(const CallSite& /*site*/) {
    if (pending_) {
        const std::uint8_t code = *pending_;
        pending_.reset();
        return code;
    }
    const Key key = console_->waitForKey();
    if (key.isExtended()) {
        pending_ = key.scanCode();
    }
    return key.code();
}

bool KeyboardStream::atEnd(const CallSite& site) {
    failWith(*console_, FailureCode::IllegalFunctionCall, LocationCode::of(site));
}

}  // namespace vyne
