#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "codec/png_density.h"

namespace vyne::codec {

// A PNG picture of any colour type read row by row through libpng, every
// pixel as an 8-bit grey, followed by its alpha where the picture has
// transparency. Only the header is read at first, so that the caller can
// weigh what the rows will cost before anything is allocated for them.
class PngDecoder {
public:
    static constexpr std::size_t kSignatureSize = 8;

    // Whether the bytes, up to kSignatureSize of them, begin a PNG file.
    static bool isSignature(const std::uint8_t* bytes, std::size_t count);

    // Reads from the stream, whose first signatureRead bytes of the
    // signature have been read and checked already, up to the first row.
    // Throws PngError when the header is damaged.
    PngDecoder(std::FILE* stream, std::size_t signatureRead);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // 1 for grey, 2 for grey and alpha.
    std::size_t channels() const { return channels_; }
    // The pixel density of the pHYs chunk, when the picture has one.
    std::optional<PngDensity> density() const { return density_; }

    // The bytes that reading every row holds at most, libpng's own row
    // buffers included, when only the first `columns` pixels of each row
    // are used: an interlaced picture is gathered whole before its first
    // row, cut at that width.
    std::uint64_t bytesToRead(std::uint32_t columns) const;

    // Only the first `columns` pixels of each row will be used (all of
    // them unless this is called, before the first row).
    void keepColumns(std::uint32_t columns) { keptColumns_ = columns; }

    // The samples of the next row, valid until the next call; at least the
    // kept columns hold pixels. Throws PngError when the picture data are
    // damaged.
    const std::uint8_t* nextRow();

    struct State;

private:
    void start();

    std::unique_ptr<State> state_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::size_t channels_ = 1;
    std::optional<PngDensity> density_;
    std::uint32_t keptColumns_ = UINT32_MAX;
};

}  // namespace vyne::codec
