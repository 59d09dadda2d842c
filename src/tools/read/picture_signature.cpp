#include "tools/read/picture_signature.h"

#include <array>
#include <cctype>
#include <cstring>

namespace vyne::tools {

namespace {

// The bytes a format begins with, and for some formats more bytes further
// on.
struct Signature {
    std::string_view format;
    std::string_view start;
    std::string_view later = {};
    std::size_t laterOffset = 0;
};

// BMP: "BM", the file size, then four reserved zero bytes. WebP: a RIFF
// file whose form type is WEBP.
const std::array<Signature, 11> kSignatures{{
    {"JPEG", std::string_view("\xff\xd8\xff", 3)},
    {"PNG", std::string_view("\x89PNG\r\n\x1a\n", 8)},
    {"GIF", "GIF87a"},
    {"GIF", "GIF89a"},
    {"TIFF", std::string_view("II*\0", 4)},
    {"TIFF", std::string_view("MM\0*", 4)},
    {"BigTIFF", std::string_view("II+\0", 4)},
    {"BigTIFF", std::string_view("MM\0+", 4)},
    {"PDF", "%PDF-"},
    {"WebP", "RIFF", "WEBP", 8},
    {"BMP", "BM", std::string_view("\0\0\0\0", 4), 6},
}};

constexpr char kNetpbmMark = 'P';
// P1 to P6 are PBM, PGM and PPM, plain and raw; P7 is PAM.
constexpr char kFirstNetpbm = '1';
constexpr char kLastNetpbm = '7';

bool holds(const std::uint8_t* bytes, std::size_t count, std::string_view part,
           std::size_t offset) {
    return part.empty() || (count >= offset + part.size() &&
                            std::memcmp(bytes + offset, part.data(), part.size()) == 0);
}

}  // namespace

std::optional<std::string_view> pictureFormatOf(const std::uint8_t* bytes, std::size_t count) {
    for (const Signature& signature : kSignatures) {
        if (holds(bytes, count, signature.start, 0) &&
            holds(bytes, count, signature.later, signature.laterOffset)) {
            return signature.format;
        }
    }
    // Netpbm's magic number stands alone before white space.
    if (count >= 3 && bytes[0] == kNetpbmMark && bytes[1] >= kFirstNetpbm &&
        bytes[1] <= kLastNetpbm && std::isspace(bytes[2]) != 0) {
        return "Netpbm";
    }
    return std::nullopt;
}

}  // namespace vyne::tools
