#include "tools/encode/error_diffusion.h"

#include <algorithm>
#include <cstring>

#include "tools/read/picture_reader.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

namespace {

constexpr double kRight = 7.0 / 16;
constexpr double kBelowLeft = 3.0 / 16;
constexpr double kBelow = 5.0 / 16;
constexpr double kBelowRight = 1.0 / 16;

}  // namespace

ErrorDiffusion::ErrorDiffusion(std::uint32_t width)
    : current_(std::size_t{width} + 2), next_(std::size_t{width} + 2) {}

void ErrorDiffusion::toInk(const std::vector<double>& greys, std::uint8_t* packed) {
    std::memset(packed, 0, bytesPerRow(static_cast<std::uint32_t>(greys.size())));
    for (std::size_t x = 0; x < greys.size(); ++x) {
        // Pixel x has the margin's place x + 1 in the rows of errors.
        const double value = greys[x] + current_[x + 1];
        const bool ink = value < kMiddleGrey;
        const double error = value - (ink ? kBlack : kWhite);
        if (ink) {
            packed[x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
        }
        current_[x + 2] += error * kRight;
        next_[x] += error * kBelowLeft;
        next_[x + 1] += error * kBelow;
        next_[x + 2] += error * kBelowRight;
    }
    std::swap(current_, next_);
    std::fill(next_.begin(), next_.end(), 0.0);
}

}  // namespace vyne::tools
