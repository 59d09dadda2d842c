#pragma once

#include <string>

#include "support/page_pixels.h"
#include "support/repeated_text.h"

namespace vyne::testing {

inline const std::string kEnd = "\x1a";  // Ctrl-Z: nothing behind it is read

// Pixels of a whole column of a band.
inline PixelSet fullColumn(int x, int bandTop) {
    return columnPixels(x, bandTop, {0, 1, 2, 3, 4, 5});
}
// The selector column of "c" (pattern 35) that every band change draws.
inline PixelSet bandChange(int bandTop) { return columnPixels(0, bandTop, {0, 4, 5}); }

// "o", then 32 band changes each followed by "o": the last one fills the
// first screen and opens the second.
inline const std::string kTwoScreens = "o" + repeat("Kc0000o", 32) + "0" + kEnd;

inline PixelSet firstOfTwoScreens() {
    PixelSet screen = fullColumn(0, 0);
    for (int band = 1; band < 32; ++band) {
        screen.merge(bandChange(6 * band));
        screen.merge(fullColumn(1, 6 * band));
    }
    return screen;
}
// The second screen's pixels, that screen starting at row top.
inline PixelSet secondOfTwoScreens(int top = 0) {
    return unite({bandChange(top), fullColumn(1, top)});
}

}  // namespace vyne::testing
