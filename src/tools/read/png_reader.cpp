#include "tools/read/png_reader.h"

#include <cstring>

#include "codec/png_error.h"
#include "tools/common/tool_failure.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

namespace {

constexpr unsigned kMiddleGrey = 128;
constexpr unsigned kOpaque = 255;
constexpr std::size_t kGreyWithAlpha = 2;

[[noreturn]] void fail(const std::string& name, const codec::PngError& error) {
    if (error.kind() == codec::PngError::Kind::OutOfMemory) {
        throw ToolFailure(name, "out of memory");
    }
    throw ToolFailure(name, std::string("damaged PNG picture: ") + error.what());
}

bool isInk(unsigned grey, unsigned alpha) {
    const unsigned overWhite = (grey * alpha + kOpaque * (kOpaque - alpha)) / kOpaque;
    return overWhite < kMiddleGrey;
}

}  // namespace

PngReader::PngReader(std::FILE* stream, std::string name, std::size_t signatureRead)
    : name_(std::move(name)), decoder_(open(stream, name_, signatureRead)) {}

codec::PngDecoder PngReader::open(std::FILE* stream, const std::string& name,
                                  std::size_t signatureRead) {
    try {
        return codec::PngDecoder(stream, signatureRead);
    } catch (const codec::PngError& error) {
        fail(name, error);
    }
}

void PngReader::readRow(std::uint8_t* row, std::uint32_t columns) {
    std::memset(row, 0, bytesPerRow(columns));
    const std::uint8_t* samples = nullptr;
    try {
        samples = decoder_.nextRow();
    } catch (const codec::PngError& error) {
        fail(name_, error);
    }
    const std::size_t channels = decoder_.channels();
    for (std::uint32_t x = 0; x < columns; ++x) {
        const std::uint8_t* pixel = samples + x * channels;
        const unsigned alpha = channels == kGreyWithAlpha ? pixel[1] : kOpaque;
        if (isInk(pixel[0], alpha)) {
            row[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
        }
    }
}

}  // namespace vyne::tools
