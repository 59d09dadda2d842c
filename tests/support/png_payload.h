#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "support/pixel_canvas.h"

namespace vyne::testing {

// Base64 and PNG, read back independently of the encoder.

inline std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::uint32_t value = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else {
                const std::size_t found = kAlphabet.find(c);
                if (found == std::string_view::npos || padding > 0) {
                    return std::nullopt;
                }
                value = static_cast<std::uint32_t>(found);
            }
            group = group << 6 | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

struct DecodedPng {
    int bitDepth = 0;
    Canvas image{0, 0, 0};
};

inline std::optional<DecodedPng> decodePng(const std::vector<std::uint8_t>& file) {
    constexpr std::size_t kBitDepthOffset = 24;  // signature, IHDR length and type, width, height
    if (file.size() <= kBitDepthOffset) {
        return std::nullopt;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    DecodedPng decoded;
    decoded.bitDepth = file[kBitDepthOffset];
    decoded.image = Canvas(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    for (std::size_t i = 0; i < decoded.image.pixels.size(); ++i) {
        decoded.image.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                                  static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return decoded;
}

}  // namespace vyne::testing
