#pragma once

#include <algorithm>

#include "tools/bitmap.h"

namespace vyne::testing {

// What drawing a picture encoded by vyne-encode back must give: the
// picture, cut at the page edge and padded with paper to whole screens,
// except column 0 of the bands that open with a band change, which shows
// its selector column: rows 0, 4 and 5 of the band ink, rows 1 to 3 paper.
// Those are the bands after the first up to the last band that holds ink,
// or up to the first band of the last screen, whichever comes later; the
// blank bands after both are left out of the data.
inline Bitmap drawnBack(const Bitmap& picture) {
    constexpr int kWidth = 640;
    constexpr int kBand = 6;
    constexpr int kBandsPerScreen = 32;
    constexpr int kScreenRows = kBand * kBandsPerScreen;
    const int bands = (picture.height + kBand - 1) / kBand;
    const int screens = std::max(1, (bands + kBandsPerScreen - 1) / kBandsPerScreen);
    Bitmap expected(kWidth, screens * kScreenRows);
    int lastInkBand = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.ink(x, y)) {
                lastInkBand = y / kBand;
                if (x < kWidth) {
                    expected.set(x, y);
                }
            }
        }
    }
    const int lastChanged = std::max(lastInkBand, (screens - 1) * kBandsPerScreen);
    for (int band = 1; band <= lastChanged; ++band) {
        for (int row = 0; row < kBand; ++row) {
            expected.set(0, band * kBand + row, row == 0 || row == 4 || row == 5);
        }
    }
    return expected;
}

}  // namespace vyne::testing
