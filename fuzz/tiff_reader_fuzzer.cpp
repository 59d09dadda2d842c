// Arbitrary bytes as a TIFF or BigTIFF picture, in the byte order and of
// the kind the first byte says, every page or one, read as vyne-encode
// reads it; see picture_reading.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture_reading.h"

namespace {

constexpr std::array<std::array<std::uint8_t, 4>, 4> kStarts{{
    {'I', 'I', 42, 0},
    {'M', 'M', 0, 42},
    {'I', 'I', 43, 0},
    {'M', 'M', 0, 43},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const picture_reading::Reading reading = picture_reading::readingOf(data[0]);
    const auto& start = kStarts[reading.own];
    std::vector<std::uint8_t> file(start.begin(), start.end());
    file.insert(file.end(), data + 1, data + size);
    picture_reading::readPicture(reading, file);
    return 0;
}
