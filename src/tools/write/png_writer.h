#pragma once

#include <cstdint>
#include <vector>

#include "codec/png_encoder.h"
#include "tools/output/output_file.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

// A one-bit greyscale PNG, written row by row, so that only one row is
// held at a time.
class PngWriter : public BitmapWriter {
public:
    // The tallest picture PNG allows.
    static constexpr std::uint64_t kMaxHeight = codec::PngEncoder::kMaxHeight;

    // Throws ToolFailure when the header cannot be written, or the height
    // is above kMaxHeight.
    PngWriter(OutputFile& file, std::uint32_t width, std::uint64_t height);

    void writeRow(const std::uint8_t* row) override;
    void finish() override;

private:
    static codec::PngEncoder begin(OutputFile& file, std::uint32_t width, std::uint64_t height);

    OutputFile& file_;
    codec::PngEncoder encoder_;
    std::vector<std::uint8_t> grey_;
};

}  // namespace vyne::tools
