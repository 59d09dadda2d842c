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
    return std::max(1, std::min(available.width / unit.width, available.height / unit.height));
}

ScreenPlacement placeScreen(PixelSize window) {
    const int scale = largestScaleFitting(window);
    const PixelSize shown = windowSizeAt(scale);
    return {scale, (window.width - shown.width) / 2, (window.height - shown.height) / 2,
            shown.width, shown.height};
}

}  // namespace vyne
