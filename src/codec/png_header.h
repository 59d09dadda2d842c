#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "codec/png_density.h"

namespace vyne::codec {

// The picture a PNG file holds: grey, from 0 black up to white.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 1 for two colours, eight pixels a byte with the leftmost in bit 7; 8
    // for 256 greys, a byte a pixel.
    int bitDepth = 1;
    // Written as a pHYs chunk, so that viewers show the pixels' shape.
    std::optional<PngDensity> density = std::nullopt;
};

// Takes the bytes of a PNG file as an encoder makes them. What it throws
// comes out of the encoder's call that was writing.
using PngOutput = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

// The tallest picture PNG allows, and the widest.
inline constexpr std::uint32_t kPngMaxSide = 0x7FFFFFFF;

}  // namespace vyne::codec
