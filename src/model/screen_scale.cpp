/*
 * Works out in whole-number scales how large the screen is shown and where it goes.
 * largestScaleFitting sets the scale both for openingWindow, which takes the borders off first,
 * and for placeScreen, which centres the picture in a given window.
 */
#include "model/screen_scale.h"

#include <algorithm>

#include "model/graphics_page.h"

namespace vyne {

namespace {

// The old screen's pixels are twice as high as they are wide.
constexpr int kPixelAspect = 2;

}  // namespace

PixelSize windowSizeAt(int scale) {
    return {GraphicsPage::kWidth * scale, GraphicsPage::kHeight * kPixelAspect * scale};
}

int largestScaleFitting(PixelSize available) {
    const PixelSize unit = windowSizeAt(1);
    // Division rounds down and the tighter direction decides: 1920 x 1080 gives 1920 / 640 = 3 and
    // 1080 / 400 = 2, so scale 2.
    return std::max(1, std::min(available.width / unit.width, available.height / unit.height));
}

DesktopRect openingWindow(DesktopRect usable, WindowBorders borders) {
    const int acrossBorders = borders.left + borders.right;
    const int downBorders = borders.top + borders.bottom;
    const PixelSize size = windowSizeAt(
        largestScaleFitting({usable.width - acrossBorders, usable.height - downBorders}));
    const int frameLeft = usable.x + std::max(0, (usable.width - size.width - acrossBorders) / 2);
    const int frameTop = usable.y + std::max(0, (usable.height - size.height - downBorders) / 2);
    return {frameLeft + borders.left, frameTop + borders.top, size.width, size.height};
}

ScreenPlacement placeScreen(PixelSize window) {
    const int scale = largestScaleFitting(window);
    const PixelSize shown = windowSizeAt(scale);
    // A window 600 wide gets left (600 - 640) / 2 = -20.
    return {scale, (window.width - shown.width) / 2, (window.height - shown.height) / 2,
            shown.width, shown.height};
}

}  // namespace vyne
