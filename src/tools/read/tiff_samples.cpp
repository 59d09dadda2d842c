/*
 * Decides whether a TIFF page's stored rows can be turned straight into greys, and converts them
 * where they can. The page's tags yield either a layout or nothing, and on nothing TiffReader
 * falls back to libtiff's RGBA interface. For grey and palette pages a table of greys is worked
 * out once, so that converting a row only looks samples up, while RGB pixels go through luminance
 * one by one. Alpha is blended last, when the pixel is already a single grey.
 */
#include "tools/read/tiff_samples.h"

#include <algorithm>
#include <cstring>

#include "tools/read/luminance.h"
#include "tools/read/picture_reader.h"

namespace vyne::tools {

namespace {

constexpr unsigned kByteBits = 8;
constexpr unsigned kWideBits = 16;
constexpr unsigned kFullScale = 255;
constexpr unsigned kRgbSamples = 3;
// A colour map whose entries all fit in a byte was written with 8-bit
// entries, as libtiff reckons too.
constexpr unsigned kNarrowMapLimit = 256;

bool isNarrowBits(unsigned bits) { return bits == 1 || bits == 2 || bits == 4; }

}  // namespace

std::optional<TiffSamples> TiffSamples::of(TIFF* tiff) {
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t photometric = 0;
    std::uint16_t orientation = 0;
    std::uint16_t planar = 0;
    std::uint16_t format = 0;
    std::uint16_t compression = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // The photometric tag is asked for without a default, so a page that lacks it is turned down
    // here. The other tests keep out what toGreys cannot walk: it expects one row from left to
    // right with the samples of a pixel side by side.
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 0 || TIFFIsTiled(tiff) != 0 ||
        orientation != ORIENTATION_TOPLEFT || planar != PLANARCONFIG_CONTIG ||
        format != SAMPLEFORMAT_UINT || compression == COMPRESSION_OJPEG ||
        TIFFIsCODECConfigured(compression) == 0) {
        return std::nullopt;
    }
    std::uint16_t extraCount = 0;
    const std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // The array is looked at only when the count says it has an entry; only the first extra sample
    // can become the alpha.
    const std::uint16_t firstExtra = extraCount > 0 ? extra[0] : EXTRASAMPLE_UNSPECIFIED;
    Alpha alpha = firstExtra == EXTRASAMPLE_ASSOCALPHA   ? Alpha::Associated
                  : firstExtra == EXTRASAMPLE_UNASSALPHA ? Alpha::Unassociated
                                                         : Alpha::None;
    switch (photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE: {
            const bool wide = bits == kByteBits || bits == kWideBits;
            if (!(samples == 1 && (isNarrowBits(bits) || wide)) && !(samples == 2 && wide)) {
                return std::nullopt;
            }
            // With one sample a pixel, an alpha would be fetched from the next pixel, and past the
            // row's end for the last one, so it is dropped.
            TiffSamples layout(Colours::Grey, bits, samples, samples == 2 ? alpha : Alpha::None);
            // Samples of 16 bits are cut to their high byte before the lookup, so they share the
            // 256 levels of 8-bit ones.
            const unsigned levels = isNarrowBits(bits) ? 1U << bits : kFullScale + 1;
            for (unsigned level = 0; level < levels; ++level) {
                // Spreads the levels evenly from 0 to 255: 2 bits give 4 levels, 0, 85, 170 and
                // 255, which white-is-zero pages turn round to 255, 170, 85 and 0.
                const unsigned grey = level * kFullScale / (levels - 1);
                layout.greyOf_[level] = static_cast<std::uint8_t>(
                    photometric == PHOTOMETRIC_MINISWHITE ? kFullScale - grey : grey);
            }
            return layout;
        }
        case PHOTOMETRIC_RGB: {
            if ((bits != kByteBits && bits != kWideBits) ||
                (samples != kRgbSamples && samples != kRgbSamples + 1)) {
                return std::nullopt;
            }
            // A fourth sample that does not say what it is is taken as
            // premultiplied alpha, as libtiff takes it.
            if (samples == kRgbSamples) {
                alpha = Alpha::None;
            } else if (alpha == Alpha::None) {
                alpha = Alpha::Associated;
            }
            return TiffSamples(Colours::Rgb, bits, samples, alpha);
        }
        case PHOTOMETRIC_PALETTE: {
            std::uint16_t* red = nullptr;
            std::uint16_t* green = nullptr;
            std::uint16_t* blue = nullptr;
            if (samples != 1 || (!isNarrowBits(bits) && bits != kByteBits) ||
                TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) == 0) {
                return std::nullopt;
            }
            // At most 8 bits get this far, so the entries never outnumber the 256 places of
            // greyOf_.
            const unsigned entries = 1U << bits;
            // The map is judged as a whole: a single value of 256 or more in any channel makes
            // every entry count as 16-bit, since a dark entry alone could be either.
            bool narrow = true;
            for (unsigned i = 0; i < entries; ++i) {
                narrow = narrow && red[i] < kNarrowMapLimit && green[i] < kNarrowMapLimit &&
                         blue[i] < kNarrowMapLimit;
            }
            const unsigned shift = narrow ? 0 : kByteBits;
            TiffSamples layout(Colours::Palette, bits, samples, Alpha::None);
            for (unsigned i = 0; i < entries; ++i) {
                layout.greyOf_[i] = static_cast<std::uint8_t>(
                    luminance(red[i] >> shift, green[i] >> shift, blue[i] >> shift));
            }
            return layout;
        }
        // Other colour spaces, such as YCbCr, are left to the RGBA interface.
        default:
            return std::nullopt;
    }
}

unsigned TiffSamples::sampleAt(const std::uint8_t* row, std::uint32_t x, unsigned s) const {
    if (bits_ == kWideBits) {
        std::uint16_t sample = 0;
        // The offset counts samples of two bytes each, and libtiff has already put them in the
        // host's byte order. Copying avoids reading a byte buffer through a 16-bit pointer.
        std::memcpy(&sample, row + 2 * (std::size_t{x} * samples_ + s), sizeof sample);
        return sample >> kByteBits;
    }
    if (bits_ == kByteBits) {
        return row[std::size_t{x} * samples_ + s];
    }
    // Pixels are packed from the high bits down. With 2 bits a sample, pixel 5 starts at bit 10:
    // byte 1, 2 bits in, so the shift is 8 - 2 - 2 = 4 and the mask is 3. The one sample a pixel
    // that narrow pages are held to is why s plays no part.
    const std::size_t bit = std::size_t{x} * bits_;
    const unsigned shift = kByteBits - bits_ - static_cast<unsigned>(bit % kByteBits);
    return (row[bit / kByteBits] >> shift) & ((1U << bits_) - 1);
}

void TiffSamples::toGreys(const std::uint8_t* row, std::uint32_t count, std::uint8_t* greys) const {
    // Palette layouts have no alpha, so the index 1 is used for grey pages alone.
    const unsigned alphaSample = colours_ == Colours::Rgb ? kRgbSamples : 1;
    for (std::uint32_t x = 0; x < count; ++x) {
        unsigned grey =
            colours_ == Colours::Rgb
                ? luminance(sampleAt(row, x, 0), sampleAt(row, x, 1), sampleAt(row, x, 2))
                : greyOf_[sampleAt(row, x, 0)];
        if (alpha_ != Alpha::None) {
            const unsigned alpha = sampleAt(row, x, alphaSample);
            if (alpha_ == Alpha::Unassociated) {
                // Premultiplies, rounding to nearest: grey 100 at alpha 128 gives (12800 + 127) /
                // 255 = 50, and the paper then lifts it to 50 + 255 - 128 = 177. Associated
                // samples skip this step, and one brighter than its alpha allows is held at 255
                // below.
                grey = (grey * alpha + kFullScale / 2) / kFullScale;
            }
            // What shows through of the paper.
            grey = std::min(kFullScale, grey + kFullScale - alpha);
        }
        greys[x] = static_cast<std::uint8_t>(grey);
    }
}

}  // namespace vyne::tools
