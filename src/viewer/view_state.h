#pragma once

#include "fax/decode_position.h"

namespace vyne {

// The file number under which the picture file is open.
inline constexpr int kPictureFile = 1;

// The file being shown: the decoder's position in it, whose fields the
// dialogue reads by name (column, bandTop, screenNumber, columnCount), and
// the format it is drawn in.
struct ViewState : fax::DecodePosition {
    // The answer to the format prompt; only exactly 2 and 3 thin.
    float format = 0.0F;
};

}  // namespace vyne
