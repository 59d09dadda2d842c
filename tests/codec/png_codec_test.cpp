#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "codec/png_decoder.h"
#include "codec/png_encoder.h"
#include "codec/png_error.h"

namespace vyne::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct OutputFull {};

// The file in an unnamed temporary file, read from its start.
std::FILE* fileHolding(const Bytes& bytes) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

Bytes encoded(const PngHeader& header, const std::vector<Bytes>& rows, PngPacking packing) {
    Bytes file;
    PngEncoder encoder(
        [&file](const std::uint8_t* bytes, std::size_t count) {
            file.insert(file.end(), bytes, bytes + count);
        },
        header, packing);
    for (const Bytes& row : rows) {
        encoder.writeRow(row.data());
    }
    encoder.finish();
    return file;
}

std::vector<Bytes> decoded(const Bytes& file, std::size_t width) {
    std::FILE* stream = fileHolding(file);
    std::vector<Bytes> rows;
    {
        PngDecoder decoder(stream, 0);
        EXPECT_EQ(decoder.width(), width);
        EXPECT_EQ(decoder.channels(), 1U);
        for (std::uint32_t y = 0; y < decoder.height(); ++y) {
            const std::uint8_t* samples = decoder.nextRow();
            rows.emplace_back(samples, samples + width);
        }
    }
    std::fclose(stream);
    return rows;
}

// Two colours, eight pixels a byte (1 white), and greys come back as 8-bit
// greys, whichever packing wrote them.
TEST(PngCodec, WritesGreyPicturesThatReadBack) {
    for (const PngPacking packing : {PngPacking::Default, PngPacking::Smallest}) {
        const Bytes twoColours = encoded({3, 2, 1}, {{0xA0}, {0x40}}, packing);
        EXPECT_TRUE(PngDecoder::isSignature(twoColours.data(), PngDecoder::kSignatureSize));
        EXPECT_EQ(decoded(twoColours, 3), (std::vector<Bytes>{{255, 0, 255}, {0, 255, 0}}));
        const Bytes greys = encoded({2, 1, 8}, {{64, 200}}, packing);
        EXPECT_EQ(decoded(greys, 2), (std::vector<Bytes>{{64, 200}}));
    }
}

// What the output throws comes out of the call that wrote, whether it
// strikes the header or the end of the file.
TEST(PngCodec, AFailingOutputFailsTheCallThatWrote) {
    EXPECT_THROW(PngEncoder([](const std::uint8_t*, std::size_t) { throw OutputFull{}; }, {8, 1, 1},
                            PngPacking::Default),
                 OutputFull);
    bool full = false;
    PngEncoder encoder(
        [&full](const std::uint8_t*, std::size_t) {
            if (full) {
                throw OutputFull{};
            }
        },
        {8, 1, 1}, PngPacking::Default);
    const std::uint8_t row = 0;
    encoder.writeRow(&row);
    full = true;
    EXPECT_THROW(encoder.finish(), OutputFull);
}

// The density goes into a pHYs chunk and comes back, in metres or of an
// unknown unit; a file without one has none.
TEST(PngCodec, ThePixelDensityReadsBack) {
    for (const std::optional<PngDensity>& density :
         {std::optional<PngDensity>{}, std::optional<PngDensity>{PngDensity{8031, 3858, true}},
          std::optional<PngDensity>{PngDensity{1, 2, false}}}) {
        const Bytes file = encoded({8, 1, 1, density}, {{0}}, PngPacking::Default);
        std::FILE* stream = fileHolding(file);
        {
            const PngDecoder decoder(stream, 0);
            ASSERT_EQ(decoder.density().has_value(), density.has_value());
            if (density) {
                EXPECT_EQ(decoder.density()->across, density->across);
                EXPECT_EQ(decoder.density()->down, density->down);
                EXPECT_EQ(decoder.density()->inMetres, density->inMetres);
            }
        }
        std::fclose(stream);
    }
}

TEST(PngCodec, RefusesADamagedFileWithLibpngsReason) {
    Bytes file = encoded({8, 1, 1}, {{0}}, PngPacking::Default);
    // The header chunk's checksum, after the 8 signature bytes and the 25
    // bytes of length, type and data.
    file[8 + 4 + 4 + 13] ^= 0xFF;
    std::FILE* stream = fileHolding(file);
    try {
        PngDecoder decoder(stream, 0);
        ADD_FAILURE() << "no failure";
    } catch (const PngError& error) {
        EXPECT_EQ(error.kind(), PngError::Kind::Failed);
        EXPECT_STREQ(error.what(), "IHDR: CRC error");
    }
    std::fclose(stream);
}

}  // namespace
}  // namespace vyne::codec
