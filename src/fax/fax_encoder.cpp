#include "fax/fax_encoder.h"

#include <string_view>

namespace vyne::fax {

namespace {

constexpr std::uint8_t kUnwritablePattern = kControl - kValueZero;
constexpr std::uint8_t kUnwritablePatternCode = 139;
constexpr std::string_view kParameters = "0000";
constexpr std::uint8_t kBlankColumn = kValueZero;

static_assert(((kUnwritablePatternCode - kValueZero) & kPatternMask) == kUnwritablePattern);
static_assert(kParameters.size() == kParameterCount);

}  // namespace

std::uint8_t codeForPattern(std::uint8_t pattern) {
    if (pattern == kUnwritablePattern) {
        return kUnwritablePatternCode;
    }
    return static_cast<std::uint8_t>(kValueZero + pattern);
}

std::uint8_t patternAt(const BandRows& rows, int x) {
    unsigned pattern = 0;
    const auto mask = static_cast<std::uint8_t>(0x80U >> (x % 8));
    for (const auto& row : rows) {
        pattern = (pattern << 1) | ((row[static_cast<std::size_t>(x / 8)] & mask) != 0 ? 1U : 0U);
    }
    return static_cast<std::uint8_t>(pattern);
}

void appendBand(std::string& data, const BandRows& rows, bool opensWithBandChange) {
    // The selector column of the band change takes column 0.
    const int first = opensWithBandChange ? 1 : 0;
    if (opensWithBandChange) {
        data += static_cast<char>(kControl);
        data += static_cast<char>(kBandSelector);
        data += kParameters;
    }
    int end = kPageWidth;
    while (end > first && patternAt(rows, end - 1) == 0) {
        --end;
    }
    if (end % 2 != 0) {
        ++end;
    }
    for (int x = first; x < end; ++x) {
        data += static_cast<char>(codeForPattern(patternAt(rows, x)));
    }
}

void appendDataEnd(std::string& data) {
    data += static_cast<char>(kBlankColumn);
    data += static_cast<char>(kEndOfData);
}

}  // namespace vyne::fax
