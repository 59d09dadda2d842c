// Arbitrary bytes after a PNG signature, read as vyne-encode reads them;
// see picture_reading.h. The CRC of every whole chunk is made right first,
// so that the mutations reach past libpng's checksums into the pictures.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "picture_reading.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kLengthAndType = 8;
constexpr std::size_t kCrcBytes = 4;

std::uint32_t bigEndian(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void fixChunkChecksums(std::vector<std::uint8_t>& bytes) {
    std::size_t at = sizeof kSignature;
    while (at + kLengthAndType <= bytes.size()) {
        const std::uint64_t length = bigEndian(&bytes[at]);
        const std::uint64_t end = at + kLengthAndType + length + kCrcBytes;
        if (end > bytes.size()) {
            return;
        }
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4)));
        for (std::size_t i = 0; i < kCrcBytes; ++i) {
            bytes[at + kLengthAndType + length + i] =
                static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        at = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    std::vector<std::uint8_t> file(std::begin(kSignature), std::end(kSignature));
    file.insert(file.end(), data + 1, data + size);
    fixChunkChecksums(file);
    picture_reading::readPicture(picture_reading::readingOf(data[0]), file);
    return 0;
}
