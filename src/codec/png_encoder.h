#pragma once

#include <cstdint>
#include <memory>

#include "codec/png_header.h"

namespace vyne::codec {

// How hard the picture is deflated: as libpng does by default, or as small
// as zlib makes it, without row filters (which two-colour rows gain nothing
// from).
enum class PngPacking { Default, Smallest };

// A PNG file written row by row through libpng, so that only one row is
// held at a time.
class PngEncoder {
public:
    using Output = PngOutput;

    // The tallest picture PNG allows.
    static constexpr std::uint32_t kMaxHeight = kPngMaxSide;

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
