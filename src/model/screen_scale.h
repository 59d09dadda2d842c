#pragma once

namespace vyne {

// A size or a place in window pixels (not points: on a HiDPI display a
// point may be several pixels).
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Where the emulated screen goes in the window: each screen pixel becomes
// scale window pixels across and twice as many down, the whole centred on
// black.
struct ScreenPlacement {
    int scale = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenPlacement&) const = default;
};

// The largest whole scale at which the screen fits into the size, at least 1.
int largestScaleFitting(PixelSize available);

// The screen at the largest scale that fits the window, centred. A window
// smaller than the screen at scale 1 gets it at scale 1 from a negative
// offset, so that its middle shows.
ScreenPlacement placeScreen(PixelSize window);

// The window's size when the screen is shown at scale.
PixelSize windowSizeAt(int scale);

}  // namespace vyne
