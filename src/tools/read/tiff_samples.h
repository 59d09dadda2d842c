#pragma once

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <optional>

namespace vyne::tools {

// How the stored rows of a TIFF page become greys, for the pages that
// libtiff gives row by row as they are stored, a row at a time whatever
// their strips hold: grey of 1 to 16 bits, RGB of 8 or 16, a palette of 1
// to 8, each with an alpha sample where it has one, in strips of
// contiguous samples from the top left.
class TiffSamples {
public:
    // The layout of the page libtiff has open, or none when the page is of
    // another kind.
    static std::optional<TiffSamples> of(TIFF* tiff);

    // The greys of the first count pixels of a stored row, laid over white
    // paper.
    void toGreys(const std::uint8_t* row, std::uint32_t count, std::uint8_t* greys) const;

private:
    enum class Colours { Grey, Rgb, Palette };
    enum class Alpha { None, Associated, Unassociated };

    TiffSamples(Colours colours, unsigned bits, unsigned samples, Alpha alpha)
        : colours_(colours), bits_(bits), samples_(samples), alpha_(alpha) {}
    // Sample s of pixel x, as 8 bits: a sample of fewer bits as it stands
    // (a grey level or a palette index), one of 16 bits by its high byte.
    unsigned sampleAt(const std::uint8_t* row, std::uint32_t x, unsigned s) const;

    Colours colours_;
    unsigned bits_;
    unsigned samples_;
    Alpha alpha_;
    // The grey of each grey level or palette index.
    std::array<std::uint8_t, 256> greyOf_{};
};

}  // namespace vyne::tools
