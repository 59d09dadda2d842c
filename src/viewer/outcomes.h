#pragma once

#include "fax/decode_outcome.h"

namespace vyne {

enum class HelpOutcome { GoOn, Exit };

}  // namespace vyne
