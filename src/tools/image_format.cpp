#include "tools/image_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "tools/pbm_writer.h"
#include "tools/png_writer.h"

namespace vyne::tools {

namespace {

constexpr std::array<std::pair<std::string_view, ImageFormat>, 2> kEndings{{
    {".pbm", ImageFormat::Pbm},
    {".png", ImageFormat::Png},
}};

bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), name.end() - ending.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::optional<ImageFormat> imageFormatOf(std::string_view name) {
    if (name == OutputFile::kStandardOutput) {
        return ImageFormat::Pbm;
    }
    for (const auto& [ending, format] : kEndings) {
        if (name.size() > ending.size() && endsWithIgnoringCase(name, ending)) {
            return format;
        }
    }
    return std::nullopt;
}

std::unique_ptr<BitmapWriter> makeBitmapWriter(ImageFormat format, OutputFile& file,
                                               std::uint32_t width, std::uint64_t height) {
    switch (format) {
        case ImageFormat::Png:
            return std::make_unique<PngWriter>(file, width, height);
        case ImageFormat::Pbm:
            break;
    }
    return std::make_unique<PbmWriter>(file, width, height);
}

}  // namespace vyne::tools
