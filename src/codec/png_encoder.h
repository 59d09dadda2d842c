#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// How hard the picture is deflated: as libpng does by default, or as small
// as zlib makes it, without row filters (which two-colour rows gain nothing
// from).
enum class PngPacking { Default, Smallest };

// A PNG file written row by row through libpng, so that only one row is
// held at a time.
class PngEncoder {
public:
    // Takes the bytes of the file as they are made. What it throws comes out
    // of the encoder's call that was writing.
    using Output = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

    // The tallest picture PNG allows.
    static constexpr std::uint32_t kMaxHeight = 0x7FFFFFFF;

    // Writes the header. Throws PngError.
    PngEncoder(Output output, const PngHeader& header, PngPacking packing);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The next row, top to bottom. Throws PngError.
    void writeRow(const std::uint8_t* row);
    // Ends the file once every row is written. Throws PngError.
    void finish();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace vyne::codec
