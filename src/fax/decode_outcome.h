#pragma once

namespace vyne {

// How the decoding of a file ended: at the end of its data, or abandoned by
// the user at a full screen.
enum class DecodeOutcome { EndOfFile, Abandoned };
// What the holder of a full screen answers: go on to the next one, or
// abandon the file.
enum class PauseOutcome { GoOn, Abandon };

}  // namespace vyne
