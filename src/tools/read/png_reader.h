#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/read/picture_reader.h"

namespace vyne::tools {

// A PNG picture of any colour type, read through libpng as grey with alpha
// and turned into ink and paper: a pixel is ink when, laid over white
// paper, it is darker than middle grey.
class PngReader : public PictureReader {
public:
    static constexpr std::size_t kSignatureSize = 8;

    // The first signatureRead bytes of the signature have been read and
    // checked already. Throws ToolFailure when the header is damaged.
    PngReader(std::FILE* stream, std::string name, std::size_t signatureRead);

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    void readRow(std::uint8_t* row, std::uint32_t columns) override;

private:
    [[noreturn]] void fail() const;
    const std::uint8_t* nextSamples();

    // Destroyed even when the constructor fails.
    struct Handles {
        png_structp png = nullptr;
        png_infop info = nullptr;
        Handles() = default;
        ~Handles() { png_destroy_read_struct(&png, &info, nullptr); }
        Handles(const Handles&) = delete;
        Handles& operator=(const Handles&) = delete;
    };

    std::string name_;
    std::string error_;
    Handles handles_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::size_t channels_ = 1;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> samples_;
    // An interlaced picture can only be read whole: then samples_ holds all
    // its rows.
    bool whole_ = false;
    std::uint32_t nextRow_ = 0;
};

}  // namespace vyne::tools
