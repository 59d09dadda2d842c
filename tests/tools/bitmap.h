#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/page_pixels.h"
#include "tools/tool_process.h"

namespace vyne::testing {

// Rows packed eight pixels a byte, the leftmost in bit 7.
inline std::uint8_t packedMask(int x) { return static_cast<std::uint8_t>(0x80U >> (x % 8)); }
inline bool packedPixel(const std::uint8_t* row, int x) {
    return (row[static_cast<std::size_t>(x / 8)] & packedMask(x)) != 0;
}

// A one-bit picture for tests, a byte a pixel: 1 ink, 0 paper.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    bool ink(int x, int y) const { return pixels[index(x, y)] != 0; }
    void set(int x, int y, bool value = true) { pixels[index(x, y)] = value ? 1 : 0; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }

    PixelSet inkPixels() const {
        PixelSet set;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (ink(x, y)) {
                    set.emplace(x, y);
                }
            }
        }
        return set;
    }

    bool operator==(const Bitmap&) const = default;

    // Binary PBM, as the format defines it: eight pixels a byte from bit
    // 7, rows padded to whole bytes.
    std::string rawPbm() const {
        std::string bytes = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
        const int rowBytes = (width + 7) / 8;
        for (int y = 0; y < height; ++y) {
            std::string row(static_cast<std::size_t>(rowBytes), '\0');
            for (int x = 0; x < width; ++x) {
                if (ink(x, y)) {
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(packedMask(x));
                }
            }
            bytes += row;
        }
        return bytes;
    }

    // Plain PBM, one digit a pixel, a row a line.
    std::string plainPbm() const {
        std::string text =
            "P1\n# plain\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                text += ink(x, y) ? '1' : '0';
            }
            text += '\n';
        }
        return text;
    }
};

inline Bitmap parseRawPbm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    Bitmap bitmap;
    in >> magic >> bitmap.width >> bitmap.height;
    if (magic != "P4" || !in || in.get() != '\n') {
        throw std::runtime_error("not a raw PBM");
    }
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) *
                         static_cast<std::size_t>(bitmap.height));
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    const int rowBytes = (bitmap.width + 7) / 8;
    if (bytes.size() != start + static_cast<std::size_t>(rowBytes * bitmap.height)) {
        throw std::runtime_error("raw PBM of the wrong size");
    }
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(bytes.data() + start) +
                          static_cast<std::size_t>(y * rowBytes);
        for (int x = 0; x < bitmap.width; ++x) {
            bitmap.set(x, y, packedPixel(row, x));
        }
    }
    return bitmap;
}

inline Bitmap loadRawPbm(const std::filesystem::path& path) { return parseRawPbm(readWhole(path)); }

// Reads a PNG through libpng's simplified interface as 8-bit grey; dark
// pixels are ink.
inline Bitmap loadPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        throw std::runtime_error("not a PNG");
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) {
        throw std::runtime_error("damaged PNG");
    }
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    for (std::size_t i = 0; i < grey.size(); ++i) {
        bitmap.pixels[i] = grey[i] < 128 ? 1 : 0;
    }
    return bitmap;
}

// Writes grey or colour samples as a PNG through the simplified interface.
inline void savePng(const std::filesystem::path& path, int width, int height, png_uint_32 format,
                    const std::vector<std::uint8_t>& samples) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    if (png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write the PNG");
    }
}

}  // namespace vyne::testing
