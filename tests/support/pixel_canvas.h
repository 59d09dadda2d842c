#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyne::testing {

// No colour a protocol can paint: a pixel that nothing drew on.
inline constexpr std::uint32_t kUntouched = 0xFF000000;

// A screen of pixels, or an image of the rect alone.
struct Canvas {
    Canvas(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

}  // namespace vyne::testing
