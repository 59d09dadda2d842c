#pragma once

namespace vyne {

enum class DecodeOutcome { EndOfFile, Abandoned };
enum class PauseOutcome { GoOn, Abandon };
enum class HelpOutcome { GoOn, Exit };

}  // namespace vyne
