#include "tools/write/output_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "tools/write/pbm_writer.h"
#include "tools/write/pdf_pages.h"
#include "tools/write/png_writer.h"
#include "tools/write/tiff_pages.h"

namespace vyne::tools {

namespace {

struct FormatName {
    std::string_view type;
    ImageFormat format;
};

// The first name of each format is the ending its files get.
constexpr std::array<FormatName, 5> kNames{{
    {"pbm", ImageFormat::Pbm},
    {"png", ImageFormat::Png},
    {"tif", ImageFormat::Tiff},
    {"tiff", ImageFormat::Tiff},
    {"pdf", ImageFormat::Pdf},
}};

constexpr std::array<std::string_view, 4> kEndings{".pbm", ".png", ".tif", ".pdf"};
constexpr char kDot = '.';

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<ImageFormat> imageFormatOf(std::string_view name) {
    if (name == OutputFile::kStandardOutput) {
        return ImageFormat::Pbm;
    }
    const std::size_t dot = name.rfind(kDot);
    // A name needs something before its ending.
    if (dot == std::string_view::npos || dot == 0 || name[dot - 1] == '/') {
        return std::nullopt;
    }
    return imageFormatNamed(name.substr(dot + 1));
}

std::optional<ImageFormat> imageFormatNamed(std::string_view type) {
    for (const FormatName& name : kNames) {
        if (equalIgnoringCase(type, name.type)) {
            return name.format;
        }
    }
    return std::nullopt;
}

std::string_view endingOf(ImageFormat format) { return kEndings[static_cast<std::size_t>(format)]; }

std::unique_ptr<BitmapWriter> makeBitmapWriter(ImageFormat format, OutputFile& file,
                                               std::uint32_t width, std::uint64_t height) {
    if (format == ImageFormat::Png) {
        return std::make_unique<PngWriter>(file, width, height);
    }
    return std::make_unique<PbmWriter>(file, width, height);
}

std::unique_ptr<PageDocument> makePageDocument(ImageFormat format, OutputFile& file,
                                               std::uint64_t pages, const std::string& inputName) {
    if (format == ImageFormat::Tiff) {
        return std::make_unique<TiffPages>(file, pages, inputName);
    }
    return std::make_unique<PdfPages>(file);
}

}  // namespace vyne::tools
