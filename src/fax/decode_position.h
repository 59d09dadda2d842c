#pragma once

#include <cstdint>

namespace vyne::fax {

// Where the decoder stands in the file it decodes. The decoder sets it going
// at the start of every file and moves it on, a full screen included; the
// holder of the screens only reads it.
struct DecodePosition {
    // x of the next pixel column. Kept wide: control sequences that start no
    // band move it on without limit, and beyond the page nothing is drawn.
    std::int64_t column = 0;
    // y of the top row of the current band: 0, 6, ..., 186.
    int bandTop = 0;
    // The screen being drawn, from 1.
    std::int64_t screenNumber = 1;
    // Column characters taken on this screen, drawn or dropped, plus the
    // selector columns; its parity drives the thinning of formats 2 and 3.
    std::uint64_t columnCount = 0;

    // The top-left corner of the first screen.
    void start() { *this = DecodePosition{}; }

    // On from a full screen to the next one: the count starts again.
    void nextScreen() {
        ++screenNumber;
        columnCount = 0;
    }
};

}  // namespace vyne::fax
