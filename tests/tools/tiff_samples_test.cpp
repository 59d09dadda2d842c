#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "tools/read/picture_file.h"

namespace vyne::tools {
namespace {

// A page of three pixels in one row, stored as the tags say, and the
// greys it must read as, each worked out from its samples: levels scaled
// to 255, 16 bits by their high byte, colours by the luminance weights
// 299, 587 and 114 out of 1000, laid over white through their alpha.
struct StoredKind {
    const char* name;
    std::uint16_t bits;
    std::uint16_t samples;
    std::uint16_t photometric;
    std::vector<std::uint16_t> extra;  // EXTRASAMPLES, if any
    std::vector<std::uint8_t> row;     // as stored, in the host's byte order
    std::vector<std::uint16_t> map;    // red, green and blue entries, for a palette
    std::vector<std::uint8_t> greys;
};

std::vector<std::uint8_t> wide(std::vector<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A colour map of 2^bits entries, all 0 but the first three given.
std::vector<std::uint16_t> mapOf(unsigned bits, std::vector<std::uint16_t> red,
                                 std::vector<std::uint16_t> green,
                                 std::vector<std::uint16_t> blue) {
    const std::size_t entries = std::size_t{1} << bits;
    for (auto* channel : {&red, &green, &blue}) {
        channel->resize(entries, 0);
    }
    std::vector<std::uint16_t> map = red;
    map.insert(map.end(), green.begin(), green.end());
    map.insert(map.end(), blue.begin(), blue.end());
    return map;
}

class TiffStoredKinds : public ::testing::TestWithParam<StoredKind> {};

void PrintTo(const StoredKind& kind, std::ostream* out) { *out << kind.name; }

TEST_P(TiffStoredKinds, ReadAsTheirGreys) {
    const StoredKind& kind = GetParam();
    testing::TempDirectory directory;
    const std::string name = (directory.path() / "in.tif").string();
    {
        TIFF* const tiff = TIFFOpen(name.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 3U);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1U);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kind.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kind.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_DEFLATE);
        if (!kind.extra.empty()) {
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(kind.extra.size()),
                         kind.extra.data());
        }
        if (!kind.map.empty()) {
            const std::size_t entries = kind.map.size() / 3;
            TIFFSetField(tiff, TIFFTAG_COLORMAP, kind.map.data(), kind.map.data() + entries,
                         kind.map.data() + 2 * entries);
        }
        std::vector<std::uint8_t> row = kind.row;
        ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), 0, 0), 1);
        TIFFClose(tiff);
    }
    PictureFile file(name);
    PictureReader& reader = file.reader();
    ASSERT_EQ(reader.columns(), 3U);
    std::vector<std::uint8_t> greys(3);
    reader.readRow(greys.data());
    EXPECT_EQ(greys, kind.greys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiffStoredKinds,
    ::testing::Values(
        // Levels 0, 1, 3 of 3: 00 01 11, then padding.
        StoredKind{"GreyOfTwoBits", 2, 1, PHOTOMETRIC_MINISBLACK, {}, {0x1C}, {}, {0, 85, 255}},
        // Levels 0, 5, 15 of 15, 0 white.
        StoredKind{"GreyOfFourBitsMinIsWhite",
                   4,
                   1,
                   PHOTOMETRIC_MINISWHITE,
                   {},
                   {0x05, 0xF0},
                   {},
                   {255, 170, 0}},
        StoredKind{"GreyOfSixteenBits",
                   16,
                   1,
                   PHOTOMETRIC_MINISBLACK,
                   {},
                   wide({0x0000, 0x8012, 0xFFFF}),
                   {},
                   {0, 128, 255}},
        // 100 at alpha 128: 100 * 128 / 255 = 50.2, and 127 of paper.
        StoredKind{"GreyWithUnassociatedAlpha",
                   8,
                   2,
                   PHOTOMETRIC_MINISBLACK,
                   {EXTRASAMPLE_UNASSALPHA},
                   {0, 255, 0, 0, 100, 128},
                   {},
                   {0, 255, 177}},
        // 255 * 299 / 1000 = 76.2; 255 * 114 / 1000 = 29.1; (2990 + 11740
        // + 3420) / 1000 = 18.2.
        StoredKind{"RgbOfEightBits",
                   8,
                   3,
                   PHOTOMETRIC_RGB,
                   {},
                   {255, 0, 0, 0, 0, 255, 10, 20, 30},
                   {},
                   {76, 29, 18}},
        StoredKind{"RgbOfSixteenBits",
                   16,
                   3,
                   PHOTOMETRIC_RGB,
                   {},
                   wide({0xFFFF, 0xFFFF, 0xFFFF, 0x00FF, 0, 0, 0x8000, 0x8000, 0x8000}),
                   {},
                   {255, 0, 128}},
        // Premultiplied: 50 of colour and 155 of paper.
        StoredKind{"RgbWithAssociatedAlpha",
                   8,
                   4,
                   PHOTOMETRIC_RGB,
                   {EXTRASAMPLE_ASSOCALPHA},
                   {0, 0, 0, 255, 0, 0, 0, 0, 50, 50, 50, 100},
                   {},
                   {0, 255, 205}},
        // A fourth sample of no stated kind is premultiplied alpha.
        StoredKind{"RgbWithAFourthSample",
                   8,
                   4,
                   PHOTOMETRIC_RGB,
                   {EXTRASAMPLE_UNSPECIFIED},
                   {0, 0, 0, 255, 0, 0, 0, 0, 50, 50, 50, 100},
                   {},
                   {0, 255, 205}},
        // Entries that all fit in a byte were written as bytes.
        StoredKind{"PaletteOfEightBitEntries",
                   8,
                   1,
                   PHOTOMETRIC_PALETTE,
                   {},
                   {0, 1, 2},
                   mapOf(8, {0, 255, 255}, {0, 255, 0}, {0, 255, 0}),
                   {0, 255, 76}},
        // Indexes 1, 0, 2 of four bits; 16-bit entries by their high byte.
        StoredKind{"PaletteOfSixteenBitEntries",
                   4,
                   1,
                   PHOTOMETRIC_PALETTE,
                   {},
                   {0x10, 0x20},
                   mapOf(4, {0xFFFF, 0, 0x8000}, {0xFFFF, 0, 0x8000}, {0xFFFF, 0, 0x8000}),
                   {0, 255, 128}}),
    [](const ::testing::TestParamInfo<StoredKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vyne::tools
