#include "codec/stored_png_encoder.h"

#include <algorithm>
#include <array>
#include <string>

#include "codec/png_error.h"

namespace vyne::codec {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kGreyscale = 0;
constexpr std::uint8_t kNoFilter = 0;
constexpr std::uint8_t kPerMetre = 1;
constexpr std::uint8_t kUnknownUnit = 0;
// zlib's header for deflate with a 32 KiB window and no dictionary; the
// largest block deflate stores as it is, and the first byte of a stored
// block, the last one's marked.
constexpr std::array<std::uint8_t, 2> kZlibHeader{0x78, 0x01};
constexpr std::size_t kLargestStoredBlock = 65535;
constexpr std::uint8_t kStoredBlock = 0;
constexpr std::uint8_t kLastStoredBlock = 1;
constexpr std::uint32_t kAdlerModulus = 65521;
// The most bytes Adler-32's sums take before they could pass 32 bits.
constexpr std::size_t kAdlerRun = 5552;

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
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
}();

// The CRC-32 that ends each chunk, over its type and data.
std::uint32_t crcOf(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i) {
        c = kCrcTable[(c ^ bytes[i]) & 0xFFU] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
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

[[noreturn]] void fail(const std::string& message) {
    throw PngError(PngError::Kind::Failed, message);
}

bool isPngSide(std::uint32_t pixels) { return pixels >= 1 && pixels <= kPngMaxSide; }

}  // namespace

StoredPngEncoder::StoredPngEncoder(PngOutput output, const PngHeader& header)
    : output_(std::move(output)),
      rowSize_(static_cast<std::size_t>(
          (static_cast<std::uint64_t>(header.width) * header.bitDepth + 7) / 8)),
      rowsLeft_(header.height),
      rawLeft_(static_cast<std::uint64_t>(header.height) * (1 + rowSize_)) {
    if (!isPngSide(header.width) || !isPngSide(header.height)) {
        fail("a PNG picture is 1 to 2147483647 pixels across and down");
    }
    if (header.bitDepth != 1 && header.bitDepth != 8) {
        fail("the picture's bit depth is neither 1 nor 8");
    }
    block_.reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>(kLargestStoredBlock, rawLeft_)));
    output_(kSignature.data(), kSignature.size());
    Bytes ihdr;
    appendBigEndian(ihdr, header.width);
    appendBigEndian(ihdr, header.height);
    // Greyscale, deflate, filtered by rows, not interlaced.
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(header.bitDepth), kGreyscale, 0, 0, 0});
    writeChunk("IHDR", ihdr);
    if (header.density) {
        Bytes phys;
        appendBigEndian(phys, header.density->across);
        appendBigEndian(phys, header.density->down);
        phys.push_back(header.density->inMetres ? kPerMetre : kUnknownUnit);
        writeChunk("pHYs", phys);
    }
}

void StoredPngEncoder::writeRow(const std::uint8_t* row) {
    if (rowsLeft_ == 0) {
        fail("a row past the picture's height");
    }
    deflate(&kNoFilter, 1);
    deflate(row, rowSize_);
    --rowsLeft_;
}

void StoredPngEncoder::finish() {
    if (rowsLeft_ != 0) {
        fail("the picture ends before its last row");
    }
    if (finished_) {
        fail("the picture is written already");
    }
    if (!lastBlockWritten_) {
        writeBlock(true);
    }
    writeChunk("IEND", {});
    finished_ = true;
}

// A full block is written at once, as the last when no byte of the rows
// is left to come.
void StoredPngEncoder::deflate(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t at = 0; at < count; at += kAdlerRun) {
        const std::size_t end = std::min(count, at + kAdlerRun);
        for (std::size_t i = at; i < end; ++i) {
            adlerA_ += bytes[i];
            adlerB_ += adlerA_;
        }
        adlerA_ %= kAdlerModulus;
        adlerB_ %= kAdlerModulus;
    }
    while (count > 0) {
        const std::size_t taken = std::min(count, kLargestStoredBlock - block_.size());
        block_.insert(block_.end(), bytes, bytes + taken);
        bytes += taken;
        count -= taken;
        rawLeft_ -= taken;
        if (block_.size() == kLargestStoredBlock) {
            writeBlock(rawLeft_ == 0);
        }
    }
}

// Each block is a chunk of its own: the chunks' data together are the zlib
// stream, its header before the first block and its checksum after the last.
void StoredPngEncoder::writeBlock(bool last) {
    Bytes data;
    data.reserve(kZlibHeader.size() + 5 + block_.size() + 4);
    if (firstBlock_) {
        data.insert(data.end(), kZlibHeader.begin(), kZlibHeader.end());
    }
    data.push_back(last ? kLastStoredBlock : kStoredBlock);
    appendLittleEndian16(data, block_.size());
    appendLittleEndian16(data, ~block_.size() & 0xFFFFU);
    data.insert(data.end(), block_.begin(), block_.end());
    if (last) {
        appendBigEndian(data, adlerB_ << 16 | adlerA_);
    }
    writeChunk("IDAT", data);
    block_.clear();
    firstBlock_ = false;
    lastBlockWritten_ = last;
}

void StoredPngEncoder::writeChunk(const char* type, const Bytes& data) {
    constexpr std::size_t kTypeSize = 4;
    Bytes chunk;
    chunk.reserve(4 + kTypeSize + data.size() + 4);
    appendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + kTypeSize);
    chunk.insert(chunk.end(), data.begin(), data.end());
    appendBigEndian(chunk, crcOf(chunk.data() + 4, kTypeSize + data.size()));
    output_(chunk.data(), chunk.size());
}

}  // namespace vyne::codec
