#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/output/output_file.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

// A one-bit greyscale PNG, written row by row through libpng, so that only
// one row is held at a time.
class PngWriter : public BitmapWriter {
public:
    // The tallest picture PNG allows.
    static constexpr std::uint64_t kMaxHeight = 0x7FFFFFFF;

    // Throws ToolFailure when the header cannot be written, or the height
    // is above kMaxHeight.
    PngWriter(OutputFile& file, std::uint32_t width, std::uint64_t height);

    void writeRow(const std::uint8_t* row) override;
    void finish() override;

private:
    [[noreturn]] void fail() const;

    // Destroyed even when the constructor fails.
    struct Handles {
        png_structp png = nullptr;
        png_infop info = nullptr;
        Handles() = default;
        ~Handles() { png_destroy_write_struct(&png, &info); }
        Handles(const Handles&) = delete;
        Handles& operator=(const Handles&) = delete;
    };

    OutputFile& file_;
    std::string error_;
    Handles handles_;
    std::vector<std::uint8_t> grey_;
};

}  // namespace vyne::tools
