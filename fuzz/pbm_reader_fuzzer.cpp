// Arbitrary bytes as a PBM picture, plain (P1) or raw (P4) as the first
// byte says, read as vyne-encode reads it; see picture_reading.h.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const picture_reading::Reading reading = picture_reading::readingOf(data[0]);
    std::vector<std::uint8_t> file{'P',
                                   static_cast<std::uint8_t>(reading.own % 2 == 0 ? '1' : '4')};
    file.insert(file.end(), data + 1, data + size);
    picture_reading::readPicture(reading, file);
    return 0;
}
