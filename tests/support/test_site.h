#pragma once

#include "services/failure_code.h"

namespace vyne::testing {

// The place that tests name when they call a service directly.
inline constexpr CallSite kTestSite{0x0042, "a test"};

}  // namespace vyne::testing
