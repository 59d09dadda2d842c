#include "services/number_text.h"

#include <cmath>
#include <cstdio>

namespace vyne {

namespace {

constexpr float kLargestPlainWhole = 9'999'999.0F;
constexpr float kSmallestPlainFraction = 0.01F;

void dropTrailingZeros(Text& digits) {
    const auto point = digits.find('.');
    if (point == Text::npos) {
        return;
    }
    auto last = digits.find_last_not_of('0');
    if (last == point) {
        --last;
    }
    digits.erase(last + 1);
}

}  // namespace

Text numberText(double number) {
    const float value = static_cast<float>(number);
    const float magnitude = std::fabs(value);
    Text text(1, std::signbit(value) && magnitude != 0.0F ? '-' : ' ');
    char buffer[32];

    if (magnitude == std::floor(magnitude) && magnitude <= kLargestPlainWhole) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
        return text + buffer;
    }
    if (magnitude > kLargestPlainWhole || magnitude < kSmallestPlainFraction) {
        std::snprintf(buffer, sizeof buffer, "%.6E", static_cast<double>(magnitude));
        Text digits = buffer;
        const auto exponent = digits.find('E');
        Text mantissa = digits.substr(0, exponent);
        dropTrailingZeros(mantissa);
        return text + mantissa + digits.substr(exponent);
    }
    std::snprintf(buffer, sizeof buffer, "%.7f", static_cast<double>(magnitude));
    Text digits = buffer;
    // Seven significant digits in all.
    const auto point = digits.find('.');
    const auto leading = digits[0] == '0' ? 0 : point;
    std::size_t significant = leading;
    std::size_t keep = point + 1;
    for (; keep < digits.size() && significant < 7; ++keep) {
        if (significant > 0 || digits[keep] != '0') {
            ++significant;
        }
    }
    digits.erase(keep);
    dropTrailingZeros(digits);
    if (digits.rfind("0.", 0) == 0) {
        digits.erase(0, 1);
    }
    return text + digits;
}

}  // namespace vyne
