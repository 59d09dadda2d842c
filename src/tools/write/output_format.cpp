/*
 * Keeps one table of picture formats and answers questions from it: which row a type name or a
 * file ending means, which compressions a row takes and which words a message lists. The row found
 * carries makeWriter, which turns the output file, the screen count and the chosen compression
 * into a ScreenWriter. Rows only view the name and compression arrays above them, and lookups
 * return pointers into the table, so all of it has static storage and a caller frees nothing. Type
 * and compression names are compared without regard to case.
 */
#include "tools/write/output_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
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

// A fax is Group 4 in TIFF; a PDF reader decodes Flate fastest, and it is
// the smaller on the screens measured.
constexpr std::array<Compression, 3> kTiffCompressions{Compression::Group4, Compression::Deflate,
                                                       Compression::None};
constexpr std::array<Compression, 3> kPdfCompressions{Compression::Deflate, Compression::Group4,
                                                      Compression::None};

struct CompressionName {
    Compression compression;
    std::string_view name;
};
constexpr std::array<CompressionName, 3> kCompressionNames{{
    {Compression::Group4, "g4"},
    {Compression::Deflate, "deflate"},
    {Compression::None, "none"},
}};

// PBM and PNG stack the screens in one picture; TIFF and PDF hold a page
// per screen.
const std::array<OutputFormat, 4> kFormats{{
    {kPngNames,
     ".png",
     CountFirst::Always,
     {},
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         // value() throws when the count is missing, so the screens have to be counted before this
         // call. Three screens give 3 * 192 = 576 rows, worked out in 64 bits.
         return std::make_unique<StackedScreens>(std::make_unique<PngWriter>(
             output.file, kScreenWidth, output.screens.value() * kScreenRows));
     }},
    // A PBM file that can be gone back on gets its height at the end.
    {kPbmNames,
     ".pbm",
     CountFirst::UnlessRewritable,
     {},
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         // Without a count, the constructor that takes no height leaves room in the header, and
         // PbmWriter::finish rewrites it with the rows counted.
         return std::make_unique<StackedScreens>(
             output.screens ? std::make_unique<PbmWriter>(output.file, kScreenWidth,
                                                          *output.screens * kScreenRows)
                            : std::make_unique<PbmWriter>(output.file, kScreenWidth));
     }},
    // Every page tells the number of pages.
    {kTiffNames, ".tif", CountFirst::Always, kTiffCompressions,
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         return std::make_unique<TiffPages>(output.file, output.screens.value(),
                                            output.compression);
     }},
    // The page tree, with the count, comes after the pages.
    {kPdfNames, ".pdf", CountFirst::Never, kPdfCompressions,
     [](const ScreenOutput& output) -> std::unique_ptr<ScreenWriter> {
         // PdfPages counts the pages itself, so screens is not looked at.
         return std::make_unique<PdfPages>(output.file, output.compression);
     }},
}};

// What standard output gets unless --to says otherwise.
constexpr std::string_view kStandardOutputType = "pbm";
constexpr char kDot = '.';

// The sizes are compared first because std::equal reads as many characters of b as a has.
// std::tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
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
            // Three words with " or " as last give "png, pbm or tif"; one word gets no joiner, and
            // no words give an empty text.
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
    // "out/fax.TIFF" leaves "TIFF", which matches; "fax." leaves nothing and "a.b/c" leaves "b/c",
    // and neither is a type name.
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

std::optional<Compression> compressionNamed(std::string_view name) {
    for (const CompressionName& entry : kCompressionNames) {
        if (equalIgnoringCase(name, entry.name)) {
            return entry.compression;
        }
    }
    return std::nullopt;
}

std::string compressionNamesText() {
    std::vector<std::string> words;
    words.reserve(kCompressionNames.size());
    for (const CompressionName& entry : kCompressionNames) {
        words.emplace_back(entry.name);
    }
    return listed(words, ", ");
}

std::string typesTakingText(Compression compression) {
    std::vector<std::string> words;
    for (const OutputFormat& format : kFormats) {
        if (takesCompression(format, compression)) {
            words.emplace_back(format.names.front());
        }
    }
    return listed(words, " or ");
}

bool takesCompression(const OutputFormat& format, Compression compression) {
    // A format with an empty list takes no compression, not even None.
    return std::find(format.compressions.begin(), format.compressions.end(), compression) !=
           format.compressions.end();
}

Compression compressionFor(const OutputFormat& format, std::optional<Compression> asked) {
    // The compression asked for is returned unchecked; takesCompression tells whether the format
    // has it.
    if (asked) {
        return *asked;
    }
    // front() of an empty span is undefined, so PNG and PBM get None here; TIFF gets Group4 and
    // PDF gets Deflate.
    return format.compressions.empty() ? Compression::None : format.compressions.front();
}

std::string endingsText() {
    std::vector<std::string> words;
    for (const OutputFormat& format : kFormats) {
        // All names are listed, not just the first, so TIFF brings both .tif and .tiff.
        for (const std::string_view name : format.names) {
            words.push_back(kDot + std::string(name));
        }
    }
    return listed(words, " or ");
}

}  // namespace vyne::tools
