#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "tools/bitmap_writer.h"
#include "tools/output_file.h"

namespace vyne::tools {

enum class ImageFormat { Pbm, Png };

// The format that an output name asks for: a name ending in .pbm or .png
// (in either case), or "-" for PBM on standard output; none for any other.
std::optional<ImageFormat> imageFormatOf(std::string_view name);

std::unique_ptr<BitmapWriter> makeBitmapWriter(ImageFormat format, OutputFile& file,
                                               std::uint32_t width, std::uint64_t height);

}  // namespace vyne::tools
