#include "tools/read/pbm_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "tools/read/read_failure.h"
#include "tools/read/read_memory.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

namespace {

constexpr int kComment = '#';
constexpr std::size_t kSkipChunk = 4096;

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isInkBit(const std::uint8_t* packed, std::uint32_t x) {
    return (packed[x / 8] & (0x80U >> (x % 8))) != 0;
}

}  // namespace

PbmReader::PbmReader(std::FILE* stream, std::string name, Kind kind, std::uint32_t columnLimit)
    : PictureReader(columnLimit), stream_(stream), name_(std::move(name)), kind_(kind) {
    width_ = readNumber();
    height_ = readNumber();
    // One blank ends the header of a raw picture; its data may begin with
    // any byte.
    if (!isBlank(std::fgetc(stream_))) {
        fail("damaged PBM header");
    }
    const std::uint32_t kept = keptOf(width_);
    const std::size_t packedBytes = kind_ == Kind::Raw ? bytesPerRow(kept) : 0;
    checkReadMemory(name_, width_, height_, std::uint64_t{kept} + packedBytes + kSkipChunk);
    packed_.resize(packedBytes);
}

void PbmReader::fail(const std::string& reason) const { failReading(stream_, name_, reason); }

// The next character that is neither a blank nor in a comment.
int PbmReader::nextSignificant() {
    for (;;) {
        int c = std::fgetc(stream_);
        if (c == kComment) {
            do {
                c = std::fgetc(stream_);
            } while (c != '\n' && c != '\r' && c != EOF);
        }
        if (!isBlank(c)) {
            return c;
        }
    }
}

std::uint32_t PbmReader::readNumber() {
    int c = nextSignificant();
    if (!std::isdigit(c)) {
        fail("damaged PBM header");
    }
    std::uint64_t number = 0;
    for (; std::isdigit(c); c = std::fgetc(stream_)) {
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            fail("PBM picture too large");
        }
    }
    std::ungetc(c, stream_);
    return static_cast<std::uint32_t>(number);
}

void PbmReader::readRow(std::uint8_t* greys) {
    if (kind_ == Kind::Plain) {
        readPlainRow(greys);
    } else {
        readRawRow(greys);
    }
}

void PbmReader::readPlainRow(std::uint8_t* greys) {
    const std::uint32_t kept = columns();
    for (std::uint32_t x = 0; x < width_; ++x) {
        const int c = nextSignificant();
        if (c == EOF) {
            fail("picture data end early");
        }
        if (c != '0' && c != '1') {
            fail("damaged PBM data");
        }
        if (x < kept) {
            greys[x] = c == '1' ? kBlack : kWhite;
        }
    }
}

void PbmReader::readRawRow(std::uint8_t* greys) {
    const std::size_t kept = packed_.size();
    std::size_t left = bytesPerRow(width_);
    if (std::fread(packed_.data(), 1, kept, stream_) != kept) {
        fail("picture data end early");
    }
    left -= kept;
    skipped_.resize(std::min(left, kSkipChunk));
    while (left > 0) {
        const std::size_t piece = std::min(left, skipped_.size());
        if (std::fread(skipped_.data(), 1, piece, stream_) != piece) {
            fail("picture data end early");
        }
        left -= piece;
    }
    const std::uint32_t count = columns();
    for (std::uint32_t x = 0; x < count; ++x) {
        greys[x] = isInkBit(packed_.data(), x) ? kBlack : kWhite;
    }
}

}  // namespace vyne::tools
