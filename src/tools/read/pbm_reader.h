#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A PBM picture, plain (P1: one "0" or "1" a pixel) or raw (P4: eight
// pixels a byte), with "#" comments in the header. 1 is ink in both.
class PbmReader : public PictureReader {
public:
    enum class Kind { Plain, Raw };

    // The two characters of the magic number have been read already.
    // Throws ToolFailure when the header is damaged, or when a row cut at
    // columnLimit cannot be held within the read memory limit.
    PbmReader(std::FILE* stream, std::string name, Kind kind, std::uint32_t columnLimit);

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    void readRow(std::uint8_t* greys) override;

private:
    std::uint32_t readNumber();
    int nextSignificant();
    void readPlainRow(std::uint8_t* greys);
    void readRawRow(std::uint8_t* greys);
    [[noreturn]] void fail(const std::string& reason) const;

    std::FILE* stream_;
    std::string name_;
    Kind kind_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    // The kept part of a raw row, and room for the part read past.
    std::vector<std::uint8_t> packed_;
    std::vector<std::uint8_t> skipped_;
};

}  // namespace vyne::tools
