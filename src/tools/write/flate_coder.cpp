#include "tools/write/flate_coder.h"

#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

// Measured on the screens of the samples and of the bench's halftone:
// level 8 with the most memory makes pages 4 to 8 % smaller than zlib's
// default, within 1 % of level 9 at two thirds of its time.
constexpr int kLevel = 8;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 9;

}  // namespace

FlateCoder::FlateCoder(std::string name) : name_(std::move(name)) {
    if (deflateInit2(&stream_, kLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw ToolFailure(name_, "out of memory");
    }
}

FlateCoder::~FlateCoder() { deflateEnd(&stream_); }

void FlateCoder::fail() const {
    throw ToolFailure(name_, std::string("write failed: ") +
                                 (stream_.msg != nullptr ? stream_.msg : "deflate failed"));
}

std::span<const std::uint8_t> FlateCoder::code(std::span<const std::uint8_t> bytes) {
    if (deflateReset(&stream_) != Z_OK) {
        fail();
    }
    coded_.resize(deflateBound(&stream_, static_cast<uLong>(bytes.size())));
    // zlib takes its input as non-const and only reads it.
    stream_.next_in = const_cast<Bytef*>(bytes.data());
    stream_.avail_in = static_cast<uInt>(bytes.size());
    stream_.next_out = coded_.data();
    stream_.avail_out = static_cast<uInt>(coded_.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) {
        fail();
    }
    return {coded_.data(), coded_.size() - stream_.avail_out};
}

}  // namespace vyne::tools
