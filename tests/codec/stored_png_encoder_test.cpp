#include "codec/stored_png_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "codec/png_decoder.h"
#include "codec/png_error.h"

namespace vyne::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes encoded(const PngHeader& header, const std::vector<Bytes>& rows) {
    Bytes file;
    StoredPngEncoder encoder(
        [&file](const std::uint8_t* bytes, std::size_t count) {
            file.insert(file.end(), bytes, bytes + count);
        },
        header);
    for (const Bytes& row : rows) {
        encoder.writeRow(row.data());
    }
    encoder.finish();
    return file;
}

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks after the signature, as PNG lays them out: length, type,
// data and checksum (which libpng checks in the tests that read back).
std::vector<Chunk> chunksOf(const Bytes& file) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = static_cast<std::size_t>(file[at]) << 24 | file[at + 1] << 16 |
                                   file[at + 2] << 8 | file[at + 3];
        const auto start = file.begin() + static_cast<std::ptrdiff_t>(at);
        chunks.push_back({std::string(start + 4, start + 8), Bytes(start + 8, start + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

struct Read {
    std::vector<Bytes> rows;
    std::optional<PngDensity> density;
};

// Read back through libpng, every pixel an 8-bit grey.
Read readBack(const Bytes& file) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(file.data(), 1, file.size(), stream);
    std::rewind(stream);
    Read read;
    {
        PngDecoder decoder(stream, 0);
        read.density = decoder.density();
        for (std::uint32_t y = 0; y < decoder.height(); ++y) {
            const std::uint8_t* samples = decoder.nextRow();
            read.rows.emplace_back(samples, samples + decoder.width());
        }
    }
    std::fclose(stream);
    return read;
}

// Two colours (a set bit white) and greys, with a density in metres, of an
// unknown unit, or none.
TEST(StoredPng, ReadsBackAsWritten) {
    struct Case {
        PngHeader header;
        std::vector<Bytes> rows;
        std::vector<Bytes> greys;
    };
    const std::vector<Case> cases{
        {{3, 2, 1}, {{0xA0}, {0x40}}, {{255, 0, 255}, {0, 255, 0}}},
        {{10, 1, 1, PngDensity{8031, 3858, true}},
         {{0xFF, 0x40}},
         {{255, 255, 255, 255, 255, 255, 255, 255, 0, 255}}},
        {{2, 1, 8, PngDensity{1, 2, false}}, {{64, 200}}, {{64, 200}}},
    };
    for (const Case& c : cases) {
        const Read read = readBack(encoded(c.header, c.rows));
        EXPECT_EQ(read.rows, c.greys);
        ASSERT_EQ(read.density.has_value(), c.header.density.has_value());
        if (c.header.density) {
            EXPECT_EQ(read.density->across, c.header.density->across);
            EXPECT_EQ(read.density->down, c.header.density->down);
            EXPECT_EQ(read.density->inMetres, c.header.density->inMetres);
        }
    }
}

// One row of 8 pixels: the filter byte 0 and the row's byte, in one stored
// block marked the last, after zlib's header and before its Adler-32 (a = 1
// + 0 + 0xA5, b = 1 + 0xA6); IEND closes the file with its fixed checksum.
TEST(StoredPng, TheRowsAreAZlibStreamOfStoredBlocks) {
    const Bytes file = encoded({8, 1, 1}, {{0xA5}});
    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_EQ(chunks.size(), 3U);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 8, 0, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[1].data, (Bytes{0x78, 0x01, 0x01, 0x02, 0x00, 0xFD, 0xFF, 0x00, 0xA5, 0x00,
                                     0xA7, 0x00, 0xA6}));
    EXPECT_EQ(Bytes(file.end() - 12, file.end()),
              (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

// Rows of 256 greys and their filter bytes fill a block of 65535 bytes
// every 255 rows: a picture that fills one or two blocks exactly, and one
// whose last block holds the rest, 600 x 257 - 2 x 65535 bytes. Each block
// is a chunk; the chunks together inflate to the rows, the stream's end and
// checksum where zlib wants them.
TEST(StoredPng, ALargePictureSpansBlocksThatInflateBackWhole) {
    struct Case {
        std::uint32_t height;
        std::vector<std::size_t> blocks;
    };
    for (const Case& c :
         {Case{255, {65535}}, Case{510, {65535, 65535}}, Case{600, {65535, 65535, 23130}}}) {
        std::vector<Bytes> rows;
        Bytes raw;
        for (std::uint32_t y = 0; y < c.height; ++y) {
            Bytes row(256);
            for (std::size_t x = 0; x < row.size(); ++x) {
                row[x] = static_cast<std::uint8_t>(x * 7 + y);
            }
            raw.push_back(0);
            raw.insert(raw.end(), row.begin(), row.end());
            rows.push_back(std::move(row));
        }
        const Bytes file = encoded({256, c.height, 8}, rows);
        Bytes stream;
        std::vector<std::size_t> blocks;
        for (const Chunk& chunk : chunksOf(file)) {
            if (chunk.type == "IDAT") {
                const std::size_t header = stream.empty() ? 2 : 0;
                blocks.push_back(chunk.data[header + 1] | chunk.data[header + 2] << 8);
                stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
            }
        }
        EXPECT_EQ(blocks, c.blocks) << c.height;
        Bytes inflated(raw.size() + 1);
        uLongf size = inflated.size();
        ASSERT_EQ(uncompress(inflated.data(), &size, stream.data(), stream.size()), Z_OK)
            << c.height;
        inflated.resize(size);
        EXPECT_EQ(inflated, raw) << c.height;
        EXPECT_EQ(readBack(file).rows, rows) << c.height;
    }
}

TEST(StoredPng, RefusesWhatPngDoesNotAllow) {
    const auto refused = [](const PngHeader& header) {
        try {
            StoredPngEncoder([](const std::uint8_t*, std::size_t) {}, header);
        } catch (const PngError& error) {
            return error.kind() == PngError::Kind::Failed;
        }
        return false;
    };
    EXPECT_TRUE(refused({0, 1, 1}));
    EXPECT_TRUE(refused({1, 0, 1}));
    EXPECT_TRUE(refused({0x80000000U, 1, 1}));
    EXPECT_TRUE(refused({1, 0x80000000U, 8}));
    EXPECT_TRUE(refused({8, 1, 4}));
    EXPECT_FALSE(refused({0x7FFFFFFFU, 0x7FFFFFFFU, 1})) << "nothing is held for the rows yet";

    StoredPngEncoder encoder([](const std::uint8_t*, std::size_t) {}, {8, 2, 1});
    const std::uint8_t row = 0;
    encoder.writeRow(&row);
    EXPECT_THROW(encoder.finish(), PngError) << "a row is missing";
    encoder.writeRow(&row);
    EXPECT_THROW(encoder.writeRow(&row), PngError) << "a row past the last";
    encoder.finish();
    EXPECT_THROW(encoder.finish(), PngError) << "finished twice";
}

}  // namespace
}  // namespace vyne::codec
