#include "host/terminal/base64.h"

#include <string_view>

namespace vyne::host {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

char digit(std::uint32_t group, int shift) { return kAlphabet[(group >> shift) & 0x3FU]; }

}  // namespace

std::string base64(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        out += digit(group, 18);
        out += digit(group, 12);
        out += digit(group, 6);
        out += digit(group, 0);
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left == 2) {
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        }
        out += digit(group, 18);
        out += digit(group, 12);
        out += left == 2 ? digit(group, 6) : kPad;
        out += kPad;
    }
    return out;
}

}  // namespace vyne::host
