#include "host/web/picture_png.h"

#include <array>
#include <cmath>
#include <string_view>

#include "model/fax_resolution.h"
#include "model/screen_model.h"

namespace vyne::web {

namespace {

constexpr int kPictureRows = (ScreenModel::kPromptRow - 1) * ScreenModel::kCellSize;
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 1;
constexpr std::uint8_t kGreyscale = 0;
constexpr std::uint8_t kNoFilter = 0;
constexpr std::uint8_t kPerMetre = 1;
constexpr double kInchesPerMetre = 1 / 0.0254;
// zlib's header for deflate with a 32 KiB window and no dictionary, and the
// largest block that deflate stores as it is.
constexpr std::array<std::uint8_t, 2> kZlibHeader{0x78, 0x01};
constexpr std::size_t kLargestStoredBlock = 65535;
constexpr std::uint8_t kStoredBlock = 0;
constexpr std::uint8_t kLastBlock = 1;

using Bytes = std::vector<std::uint8_t>;

std::array<std::uint32_t, 256> makeCrcTable() {
    constexpr std::uint32_t kPolynomial = 0xEDB88320U;
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

// The CRC-32 of PNG's chunks.
std::uint32_t crcOf(const std::uint8_t* bytes, std::size_t size) {
    static const std::array<std::uint32_t, 256> kTable = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i) {
        c = kTable[(c ^ bytes[i]) & 0xFFU] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
}

// The Adler-32 that ends a zlib stream.
std::uint32_t adlerOf(const Bytes& bytes) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

void appendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendLittleEndian16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendChunk(Bytes& out, std::string_view type, const Bytes& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, crcOf(out.data() + start, out.size() - start));
}

Bytes header() {
    Bytes data;
    appendBigEndian(data, GraphicsPage::kWidth);
    appendBigEndian(data, kPictureRows);
    data.insert(data.end(), {kBitDepth, kGreyscale, 0, 0, 0});
    return data;
}

std::uint32_t perMetre(double dotsPerInch) {
    return static_cast<std::uint32_t>(std::lround(dotsPerInch * kInchesPerMetre));
}

Bytes resolution() {
    Bytes data;
    appendBigEndian(data, perMetre(kDotsPerInchAcross));
    appendBigEndian(data, perMetre(kDotsPerInchDown));
    data.push_back(kPerMetre);
    return data;
}

// Each row after its filter byte, in PNG's greyscale, where a set bit is
// white: the page's ink bits inverted.
Bytes pictureRows(const GraphicsPage& page) {
    Bytes rows;
    rows.reserve(static_cast<std::size_t>(kPictureRows) * (GraphicsPage::kBytesPerRow + 1));
    for (int y = 0; y < kPictureRows; ++y) {
        rows.push_back(kNoFilter);
        const std::uint8_t* row = page.row(y);
        for (int i = 0; i < GraphicsPage::kBytesPerRow; ++i) {
            rows.push_back(static_cast<std::uint8_t>(~row[i]));
        }
    }
    return rows;
}

// The rows as a zlib stream of stored deflate blocks: a screen is 15 KB,
// small enough to save as it is.
Bytes zlibStored(const Bytes& raw) {
    Bytes out(kZlibHeader.begin(), kZlibHeader.end());
    std::size_t at = 0;
    do {
        const std::size_t size = std::min(kLargestStoredBlock, raw.size() - at);
        const bool last = at + size == raw.size();
        out.push_back(static_cast<std::uint8_t>(kStoredBlock << 1 | (last ? kLastBlock : 0)));
        appendLittleEndian16(out, size);
        appendLittleEndian16(out, ~size & 0xFFFFU);
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    appendBigEndian(out, adlerOf(raw));
    return out;
}

}  // namespace

std::vector<std::uint8_t> picturePng(const GraphicsPage& page) {
    Bytes png(kSignature.begin(), kSignature.end());
    appendChunk(png, "IHDR", header());
    appendChunk(png, "pHYs", resolution());
    appendChunk(png, "IDAT", zlibStored(pictureRows(page)));
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace vyne::web
