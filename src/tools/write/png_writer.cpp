#include "tools/write/png_writer.h"

#include "codec/png_density.h"
#include "codec/png_error.h"
#include "model/fax_resolution.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

[[noreturn]] void fail(const OutputFile& file, const codec::PngError& error) {
    if (error.kind() == codec::PngError::Kind::OutOfMemory) {
        throw ToolFailure(file.displayName(), "out of memory");
    }
    throw ToolFailure(file.displayName(), std::string("write failed: ") + error.what());
}

// The fax's resolution, which gives the pixels the old screen's shape.
codec::PngDensity faxDensity() {
    return codec::pngDensityOfDotsPerInch(kDotsPerInchAcross, kDotsPerInchDown);
}

}  // namespace

PngWriter::PngWriter(OutputFile& file, std::uint32_t width, std::uint64_t height)
    : file_(file), encoder_(begin(file, width, height)), grey_(bytesPerRow(width)) {}

// A failure to write the file itself comes out of the encoder as the
// ToolFailure that the file threw.
codec::PngEncoder PngWriter::begin(OutputFile& file, std::uint32_t width, std::uint64_t height) {
    if (height > kMaxHeight) {
        throw ToolFailure(file.displayName(), "too tall for a PNG picture");
    }
    try {
        return codec::PngEncoder(
            [&file](const std::uint8_t* bytes, std::size_t count) { file.write(bytes, count); },
            {width, static_cast<std::uint32_t>(height), 1, faxDensity()},
            codec::PngPacking::Default);
    } catch (const codec::PngError& error) {
        fail(file, error);
    }
}

// In PNG greyscale a set bit is white.
void PngWriter::writeRow(const std::uint8_t* row) {
    for (std::size_t i = 0; i < grey_.size(); ++i) {
        grey_[i] = static_cast<std::uint8_t>(~row[i]);
    }
    try {
        encoder_.writeRow(grey_.data());
    } catch (const codec::PngError& error) {
        fail(file_, error);
    }
}

void PngWriter::finish() {
    try {
        encoder_.finish();
    } catch (const codec::PngError& error) {
        fail(file_, error);
    }
}

}  // namespace vyne::tools
