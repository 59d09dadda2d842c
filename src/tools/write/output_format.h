#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/output/output_file.h"
#include "tools/write/bitmap_writer.h"
#include "tools/write/page_document.h"

namespace vyne::tools {

enum class ImageFormat { Pbm, Png, Tiff, Pdf };

// The format that an output name asks for: a name ending in .pbm, .png,
// .tif, .tiff or .pdf (in either case), or "-" for PBM on standard output;
// none for any other.
std::optional<ImageFormat> imageFormatOf(std::string_view name);

// The format a type name says ("png", "pbm", "tif", "tiff", "pdf", in
// either case); none for any other.
std::optional<ImageFormat> imageFormatNamed(std::string_view type);

// The ending that names of the format get, with its dot.
std::string_view endingOf(ImageFormat format);

// PBM and PNG are one picture of stacked screens; TIFF and PDF hold a page
// per screen.
constexpr bool holdsPages(ImageFormat format) {
    return format == ImageFormat::Tiff || format == ImageFormat::Pdf;
}

// For PBM and PNG.
std::unique_ptr<BitmapWriter> makeBitmapWriter(ImageFormat format, OutputFile& file,
                                               std::uint32_t width, std::uint64_t height);

// For TIFF and PDF: pages is the number of screens the input brings (a TIFF
// tells it on every page), inputName the input's name for a report that it
// brought another number.
std::unique_ptr<PageDocument> makePageDocument(ImageFormat format, OutputFile& file,
                                               std::uint64_t pages, const std::string& inputName);

}  // namespace vyne::tools
