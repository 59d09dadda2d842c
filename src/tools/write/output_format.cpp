#include "tools/write/output_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "tools/write/pbm_writer.h"
#include "tools/write/pdf_pages.h"
#include "tools/write/png_writer.h"
#include "tools/write/screen_image.h"
#include "tools/write/stacked_screens.h"
#include "tools/write/tiff_pages.h"

namespace vyne::tools {

namespace {

constexpr std::array<std::string_view, 1> kPngNames{"png"};
constexpr std::array<std::string_view, 1> kPbmNames{"pbm"};
constexpr std::array<std::string_view, 2> kTiffNames{"tif", "tiff"};
constexpr std::array<std::string_view, 1> kPdfNames{"pdf"};

// PBM and PNG stack the screens in one picture; TIFF and PDF hold a page
// per screen.
const std::array<OutputFormat, 4> kFormats{{
    {kPngNames, ".png", CountFirst::Always,
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         return std::make_unique<StackedScreens>(std::make_unique<PngWriter>(
             output.file, kScreenWidth, output.screens.value() * kScreenRows));
     }},
    // A PBM file that can be gone back on gets its height at the end.
    {kPbmNames, ".pbm", CountFirst::UnlessRewritable,
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         return std::make_unique<StackedScreens>(
             output.screens ? std::make_unique<PbmWriter>(output.file, kScreenWidth,
                                                          *output.screens * kScreenRows)
                            : std::make_unique<PbmWriter>(output.file, kScreenWidth));
     }},
    // Every page tells the number of pages.
    {kTiffNames, ".tif", CountFirst::Always,
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         return std::make_unique<TiffPages>(output.file, output.screens.value());
     }},
    // libharu holds the whole document until it is written.
    {kPdfNames, ".pdf", CountFirst::Never,
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         return std::make_unique<PdfPages>(output.file);
     }},
}};

// What standard output gets unless --to says otherwise.
constexpr std::string_view kStandardOutputType = "pbm";
constexpr char kDot = '.';

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The words joined by ", ", the last one by last.
std::string listed(const std::vector<std::string>& words, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i != 0) {
            text += i + 1 == words.size() ? last : ", ";
        }
        text += words[i];
    }
    return text;
}

}  // namespace

const OutputFormat* outputFormatNamed(std::string_view type) {
    for (const OutputFormat& format : kFormats) {
        for (const std::string_view name : format.names) {
            if (equalIgnoringCase(type, name)) {
                return &format;
            }
        }
    }
    return nullptr;
}

const OutputFormat* outputFormatOf(std::string_view name) {
    if (name == OutputFile::kStandardOutput) {
        return outputFormatNamed(kStandardOutputType);
    }
    const std::size_t dot = name.rfind(kDot);
    // A name needs something before its ending.
    if (dot == std::string_view::npos || dot == 0 || name[dot - 1] == '/') {
        return nullptr;
    }
    return outputFormatNamed(name.substr(dot + 1));
}

std::string typeNamesText() {
    std::vector<std::string> words;
    words.reserve(kFormats.size());
    for (const OutputFormat& format : kFormats) {
        words.emplace_back(format.names.front());
    }
    return listed(words, ", ");
}

std::string endingsText() {
    std::vector<std::string> words;
    for (const OutputFormat& format : kFormats) {
        for (const std::string_view name : format.names) {
            words.push_back(kDot + std::string(name));
        }
    }
    return listed(words, " or ");
}

}  // namespace vyne::tools
