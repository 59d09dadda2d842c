#include "host/terminal/glyph_lookup.h"

#include <unordered_map>

namespace vyne::host {

namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastAscii = 126;
constexpr int kLastCode = 255;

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
