#pragma once

#include <set>
#include <utility>

#include "model/graphics_page.h"

namespace vyne::testing {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

inline PixelSet setPixels(const GraphicsPage& page, int lastRow = GraphicsPage::kHeight - 1) {
    PixelSet pixels;
    for (int y = 0; y <= lastRow; ++y) {
        for (int x = 0; x < GraphicsPage::kWidth; ++x) {
            if (page.pixel(x, y)) {
                pixels.emplace(x, y);
            }
        }
    }
    return pixels;
}

// The pixels of one column of a band, rows given as offsets from its top.
inline PixelSet columnPixels(int x, int bandTop, std::initializer_list<int> rowOffsets) {
    PixelSet pixels;
    for (const int offset : rowOffsets) {
        pixels.emplace(x, bandTop + offset);
    }
    return pixels;
}

inline PixelSet unite(std::initializer_list<PixelSet> parts) {
    PixelSet all;
    for (const PixelSet& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

}  // namespace vyne::testing
