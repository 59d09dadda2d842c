#include "tools/read/png_reader.h"

#include "codec/png_error.h"
#include "tools/read/read_failure.h"
#include "tools/read/read_memory.h"

namespace vyne::tools {

namespace {

constexpr unsigned kOpaque = 255;
constexpr std::size_t kGreyWithAlpha = 2;

[[noreturn]] void failWith(std::FILE* stream, const std::string& name,
                           const codec::PngError& error) {
    failReading(stream, name,
                error.kind() == codec::PngError::Kind::OutOfMemory
                    ? std::string("out of memory")
                    : std::string("damaged PNG picture: ") + error.what());
}

std::uint8_t overWhite(unsigned grey, unsigned alpha) {
    return static_cast<std::uint8_t>((grey * alpha + kOpaque * (kOpaque - alpha)) / kOpaque);
}

}  // namespace

PngReader::PngReader(std::FILE* stream, std::string name, std::size_t signatureRead,
                     std::uint32_t columnLimit)
    : PictureReader(columnLimit),
      stream_(stream),
      name_(std::move(name)),
      decoder_(open(stream, name_, signatureRead)) {
    const std::uint32_t kept = keptOf(decoder_.width());
    checkReadMemory(name_, decoder_.width(), decoder_.height(), decoder_.bytesToRead(kept) + kept);
    decoder_.keepColumns(kept);
}

codec::PngDecoder PngReader::open(std::FILE* stream, const std::string& name,
                                  std::size_t signatureRead) {
    try {
        return codec::PngDecoder(stream, signatureRead);
    } catch (const codec::PngError& error) {
        failWith(stream, name, error);
    }
}

void PngReader::fail(const codec::PngError& error) const { failWith(stream_, name_, error); }

std::optional<PictureResolution> PngReader::resolution() const {
    const std::optional<codec::PngDensity> density = decoder_.density();
    if (!density || density->across == 0 || density->down == 0) {
        return std::nullopt;
    }
    return PictureResolution{static_cast<double>(density->across),
                             static_cast<double>(density->down)};
}

void PngReader::readRow(std::uint8_t* greys) {
    const std::uint8_t* samples = nullptr;
    try {
        samples = decoder_.nextRow();
    } catch (const codec::PngError& error) {
        fail(error);
    }
    const std::uint32_t count = columns();
    if (decoder_.channels() == kGreyWithAlpha) {
        for (std::uint32_t x = 0; x < count; ++x) {
            greys[x] = overWhite(samples[2 * x], samples[2 * x + 1]);
        }
    } else {
        std::copy_n(samples, count, greys);
    }
}

}  // namespace vyne::tools
