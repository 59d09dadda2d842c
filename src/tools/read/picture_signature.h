#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vyne::tools {

// The first bytes that a fax data file may need before its picture kind
// can be told.
inline constexpr std::size_t kSignatureBytes = 12;

// The name of the picture format whose signature the bytes begin with
// (JPEG, PNG, GIF, TIFF, BigTIFF, BMP, PDF, PBM and its kin, WebP), or none. Every
// byte stream is fax data; this only tells a likely mistake.
std::optional<std::string_view> pictureFormatOf(const std::uint8_t* bytes, std::size_t count);

}  // namespace vyne::tools
