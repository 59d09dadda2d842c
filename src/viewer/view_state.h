#pragma once

#include <cstdint>

namespace vyne {

// The file number under which the picture file is open.
inline constexpr int kPictureFile = 1;

// The drawing position and counters of the file being shown.
struct ViewState {
    // x of the next pixel column. Kept wide: control sequences that start no
    // band move it on without limit, and beyond the page nothing is drawn.
    std::int64_t column = 0;
    // y of the top row of the current band: 0, 6, ..., 186.
    int bandTop = 0;
    // The screen being shown, from 1.
    std::int64_t screenNumber = 1;
    // Column characters taken on this screen, drawn or dropped, plus the
    // selector columns; its parity drives the thinning of formats 2 and 3.
    std::uint64_t columnCount = 0;
    // The answer to the format prompt; only exactly 2 and 3 thin.
    float format = 0.0F;

    // The user goes on from a full screen to the next one.
    void nextScreen() {
        ++screenNumber;
        columnCount = 0;
    }
};

}  // namespace vyne
