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

// A rectangle of the desktop: its top-left corner and size.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DesktopRect&) const = default;
};

// The frame a window manager puts around a window (title bar and edges),
// in pixels on each side.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where the window opens in the usable area of the display (the desktop
// less its panels): the screen at the largest whole scale at which the
// window with its borders fits (scale 1 at least), the frame centred. The
// rect is the window's own, inside the borders. A frame larger than the
// area starts at its top-left corner, so that the title bar stays on it.
DesktopRect openingWindow(DesktopRect usable, WindowBorders borders);

}  // namespace vyne
