#include "host/terminal/glyph_lookup.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <unordered_map>

namespace vyne::host {

namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastAscii = 126;
constexpr int kLastCode = 255;
constexpr int kCell = 8;

struct Shade {
    std::uint8_t code;
    int ink;  // pixels of 64
};
// Blank, the three shades and the full block of code page 437.
constexpr std::array<Shade, 5> kShades{{{32, 0}, {176, 16}, {177, 32}, {178, 48}, {219, 64}}};

std::uint64_t packed(const Glyph& glyph) {
    std::uint64_t bits = 0;
    for (const std::uint8_t row : glyph) {
        bits = (bits << 8) | row;
    }
    return bits;
}

std::unordered_map<std::uint64_t, std::uint8_t> makeGlyphIndex() {
    std::unordered_map<std::uint64_t, std::uint8_t> index;
    const auto add = [&index](int first, int last) {
        for (int code = first; code <= last; ++code) {
            index.emplace(packed(glyphFor(static_cast<std::uint8_t>(code))),
                          static_cast<std::uint8_t>(code));
        }
    };
    add(kFirstPrintable, kLastAscii);
    add(kLastAscii + 1, kLastCode);
    add(0, kFirstPrintable - 1);
    return index;
}

}  // namespace

std::optional<std::uint8_t> codeWithGlyph(const Glyph& pixels, std::uint8_t hint) {
    if (glyphFor(hint) == pixels) {
        return hint;
    }
    static const std::unordered_map<std::uint64_t, std::uint8_t> index = makeGlyphIndex();
    const auto found = index.find(packed(pixels));
    if (found == index.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace vyne::host

namespace vyne::host {

Glyph cellGlyph(const GraphicsPage& page, int row, int column) {
    Glyph pixels{};
    for (int line = 0; line < kCell; ++line) {
        pixels[static_cast<std::size_t>(line)] = page.row((row - 1) * kCell + line)[column - 1];
    }
    return pixels;
}

int inkOf(const Glyph& pixels) {
    int ink = 0;
    for (const std::uint8_t line : pixels) {
        ink += std::popcount(line);
    }
    return ink;
}

std::uint8_t shadeFor(const Glyph& pixels) {
    const int ink = inkOf(pixels);
    // Halfway between two shades a texture stays a texture (neither blank
    // nor full), and between two textures the darker wins.
    const auto isTexture = [](const Shade& shade) {
        return &shade != &kShades.front() && &shade != &kShades.back();
    };
    const Shade* nearest = kShades.data();
    for (const Shade& shade : kShades) {
        const int distance = std::abs(shade.ink - ink);
        const int best = std::abs(nearest->ink - ink);
        if (distance < best || (distance == best && isTexture(shade))) {
            nearest = &shade;
        }
    }
    return nearest->code;
}

int inkOfShade(std::uint8_t code) {
    for (const Shade& shade : kShades) {
        if (shade.code == code) {
            return shade.ink;
        }
    }
    return 0;
}

}  // namespace vyne::host
