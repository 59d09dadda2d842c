#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/page_pixels.h"
#include "support/repeated_text.h"
#include "support/temp_directory.h"
#include "tools/bitmap.h"
#include "tools/document_pages.h"
#include "tools/tool_process.h"
#include "tools/two_screens.h"

namespace vyne::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kScreenRows = 192;
// TIFF's codes: no compression, CCITT Group 4, Adobe's deflate; min-is-white;
// resolution in inches.
constexpr std::uint16_t kUncompressed = 1;
constexpr std::uint16_t kGroup4 = 4;
constexpr std::uint16_t kAdobeDeflate = 8;
constexpr std::uint16_t kMinIsWhite = 0;
constexpr std::uint16_t kInch = 2;

// Each --compression, with the TIFF compression it writes and the PDF filter
// of its images (as pdfimages tells the encoding, and the filter's name).
struct CompressionCase {
    std::string name;
    std::uint16_t tiffCompression;
    std::string pdfEncoding;
    std::string pdfFilter;
};
const CompressionCase kCompressions[] = {
    {"g4", kGroup4, "ccitt", "/CCITTFaxDecode"},
    {"deflate", kAdobeDeflate, "image", "/FlateDecode"},
    {"none", kUncompressed, "image", ""},
};

// Three screens of strokes and a dither, so that Group 4 meets long and
// short runs, a blank band, and columns at both page edges.
std::string drawnScreens() {
    std::string data;
    for (int band = 0; band < 3 * 32; ++band) {
        if (band != 0) {
            data += "Kc0000";
        }
        for (int column = 0; column < 642; ++column) {
            const int pattern = band % 7 == 3 ? 0 : (column * 5 + band * 11) % 64;
            data += static_cast<char>(pattern == 27 ? 139 : 48 + pattern);
        }
    }
    return data + kEnd;
}

// The text after "name" on its line of a tool's report, blanks before it
// dropped.
std::string fieldOf(const std::string& report, const std::string& name) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name, 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', name.size());
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

ToolRun render(const TempDirectory& directory, const std::vector<std::string>& arguments) {
    return runProgram(VYNE_RENDER, arguments, directory.path());
}

struct Input {
    std::string name;
    fs::path path;
};

std::vector<Input> roundTripInputs(const TempDirectory& directory) {
    std::vector<Input> inputs;
    for (const char* sample : {"CHART", "LETTER", "HALFTONE", "THIN"}) {
        inputs.push_back({sample, fs::path(VYNE_SAMPLES_DIR) / (std::string(sample) + ".DAT")});
    }
    inputs.push_back({"two screens", directory.write("two.dat", kTwoScreens)});
    inputs.push_back({"drawn", directory.write("drawn.dat", drawnScreens())});
    inputs.push_back({"empty", directory.write("empty.dat", "")});
    return inputs;
}

// What pdfimages lists of each image: its page, its encoding, and the
// object that holds it.
struct PdfImage {
    int page = 0;
    std::string summary;  // type, size, bits, encoding, resolution
    std::string encoding;
    std::string object;
};

std::vector<PdfImage> pdfImages(const fs::path& pdf) {
    // page num type width height color comp bpc enc interp object generation x-ppi y-ppi ...
    std::istringstream lines(commandOutput({"pdfimages", "-list", pdf.string()}));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::vector<PdfImage> images;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        PdfImage image;
        std::string num, type, width, height, color, comp, bpc, interp, generation, xppi, yppi;
        fields >> image.page >> num >> type >> width >> height >> color >> comp >> bpc >>
            image.encoding >> interp >> image.object >> generation >> xppi >> yppi;
        image.summary = type + " " + width + "x" + height + " " + bpc + " " + image.encoding + " " +
                        xppi + "x" + yppi;
        images.push_back(image);
    }
    return images;
}

// The filters that an object's dictionary names, as qpdf shows it.
std::string filterOf(const fs::path& pdf, const std::string& object) {
    const std::string shown = commandOutput({"qpdf", "--show-object=" + object, pdf.string()});
    for (const char* filter : {"/CCITTFaxDecode", "/FlateDecode"}) {
        if (shown.find(filter) != std::string::npos) {
            return filter;
        }
    }
    return "";
}

// Every page of the TIFF and of the PDF is the screen of the PBM output,
// pixel for pixel, in formats 1 and 2 and in every compression; each page
// is compressed as asked.
TEST(ExportFormats, TiffAndPdfPagesAreThePbmScreensInEveryCompression) {
    TempDirectory directory;
    for (const Input& input : roundTripInputs(directory)) {
        for (const std::string format : {"1", "2"}) {
            const ToolRun run = render(directory, {"--format", format, input.path, "out.pbm"});
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<Bitmap> screens =
                screensOf(loadRawPbm(directory.path() / "out.pbm"), kScreenRows);
            for (const CompressionCase& c : kCompressions) {
                SCOPED_TRACE(input.name + ", format " + format + ", " + c.name);
                for (const char* output : {"out.tif", "out.pdf"}) {
                    const ToolRun converted =
                        render(directory,
                               {"--format", format, "--compression", c.name, input.path, output});
                    ASSERT_EQ(converted.status, 0) << converted.err;
                }
                const std::vector<TiffPage> tiff = loadTiffPages(directory.path() / "out.tif");
                ASSERT_EQ(tiff.size(), screens.size());
                for (std::size_t i = 0; i < screens.size(); ++i) {
                    EXPECT_EQ(tiff[i].picture, screens[i]) << "TIFF page " << i + 1;
                    EXPECT_EQ(tiff[i].compression, c.tiffCompression) << "TIFF page " << i + 1;
                }
                const fs::path pdf = directory.path() / "out.pdf";
                EXPECT_EQ(rasterisePdf(pdf), screens);
                const std::vector<PdfImage> images = pdfImages(pdf);
                ASSERT_EQ(images.size(), screens.size());
                for (const PdfImage& image : images) {
                    EXPECT_EQ(image.encoding, c.pdfEncoding) << "PDF page " << image.page;
                }
                EXPECT_EQ(filterOf(pdf, images.back().object), c.pdfFilter);
            }
        }
    }
}

// Without --compression a TIFF is Group 4, the fax standard, and a PDF's
// pages are Flate; batches and page files take the compression asked for.
TEST(ExportFormats, CompressionByDefaultAndInBatchesAndPageFiles) {
    TempDirectory directory;
    directory.write("in.dat", kTwoScreens);
    ASSERT_EQ(render(directory, {"in.dat", "out.tif"}).status, 0);
    ASSERT_EQ(render(directory, {"in.dat", "out.pdf"}).status, 0);
    EXPECT_EQ(loadTiffPages(directory.path() / "out.tif")[0].compression, kGroup4);
    const std::vector<PdfImage> images = pdfImages(directory.path() / "out.pdf");
    ASSERT_EQ(images.size(), 2U);
    EXPECT_EQ(filterOf(directory.path() / "out.pdf", images[0].object), "/FlateDecode");

    const ToolRun batch = render(
        directory, {"--output-dir", "batch", "--to", "pdf", "--compression", "G4", "in.dat"});
    ASSERT_EQ(batch.status, 0) << batch.err;
    for (const PdfImage& image : pdfImages(directory.path() / "batch" / "in.pdf")) {
        EXPECT_EQ(image.encoding, "ccitt");
    }
    const ToolRun pages =
        render(directory, {"--pages", "--compression=deflate", "in.dat", "page%d.tif"});
    ASSERT_EQ(pages.status, 0) << pages.err;
    for (const char* page : {"page1.tif", "page2.tif"}) {
        EXPECT_EQ(loadTiffPages(directory.path() / page)[0].compression, kAdobeDeflate) << page;
    }
}

TEST(ExportFormats, TwoScreensGiveTheirPixelsOnTwoPages) {
    TempDirectory directory;
    directory.write("in.dat", kTwoScreens);
    ASSERT_EQ(render(directory, {"in.dat", "out.tif"}).status, 0);
    ASSERT_EQ(render(directory, {"in.dat", "out.pdf"}).status, 0);
    const std::vector<TiffPage> tiff = loadTiffPages(directory.path() / "out.tif");
    ASSERT_EQ(tiff.size(), 2U);
    EXPECT_EQ(tiff[0].picture.width, kWidth);
    EXPECT_EQ(tiff[0].picture.height, kScreenRows);
    EXPECT_EQ(tiff[0].picture.inkPixels(), firstOfTwoScreens());
    EXPECT_EQ(tiff[1].picture.inkPixels(), secondOfTwoScreens());
    const std::vector<Bitmap> pdf = rasterisePdf(directory.path() / "out.pdf");
    ASSERT_EQ(pdf.size(), 2U);
    EXPECT_EQ(pdf[0].inkPixels(), firstOfTwoScreens());
    EXPECT_EQ(pdf[1].inkPixels(), secondOfTwoScreens());
}

TEST(ExportFormats, TiffPagesAreGroup4AtFaxResolutionAndNumbered) {
    TempDirectory directory;
    directory.write("in.dat", drawnScreens());
    ASSERT_EQ(render(directory, {"in.dat", "out.TIFF"}).status, 0);
    const std::vector<TiffPage> pages = loadTiffPages(directory.path() / "out.TIFF");
    ASSERT_EQ(pages.size(), 3U);
    for (std::uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].compression, kGroup4);
        EXPECT_EQ(pages[i].photometric, kMinIsWhite);
        EXPECT_EQ(pages[i].xResolution, 204.0F);
        EXPECT_EQ(pages[i].yResolution, 98.0F);
        EXPECT_EQ(pages[i].resolutionUnit, kInch);
        EXPECT_EQ(pages[i].pageNumber, i);
        EXPECT_EQ(pages[i].pageCount, 3);
    }
    const std::string info = commandOutput({"tiffinfo", (directory.path() / "out.TIFF").string()});
    EXPECT_NE(info.find("Compression Scheme: CCITT Group 4"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 204, 98 pixels/inch"), std::string::npos) << info;
    EXPECT_NE(info.find("Photometric Interpretation: min-is-white"), std::string::npos) << info;
    EXPECT_NE(info.find("Page Number: 2-3"), std::string::npos) << info;
    std::size_t directories = 0;
    for (std::size_t at = info.find("TIFF Directory at offset"); at != std::string::npos;
         at = info.find("TIFF Directory at offset", at + 1)) {
        ++directories;
    }
    EXPECT_EQ(directories, 3U);
}

// 640 pixels at 204 per inch are 225.882 points, 192 at 98 are 141.061.
TEST(ExportFormats, PdfPassesQpdfWithOneImageAPageAtFaxResolution) {
    TempDirectory directory;
    directory.write("in.dat", drawnScreens());
    for (const CompressionCase& c : kCompressions) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(render(directory, {"--compression", c.name, "in.dat", "out.pdf"}).status, 0);
        const std::string pdf = (directory.path() / "out.pdf").string();
        EXPECT_EQ(commandStatus({"qpdf", "--check", pdf}), 0);
        const std::string info = commandOutput({"pdfinfo", pdf});
        EXPECT_EQ(fieldOf(info, "Pages:"), "3") << info;
        EXPECT_EQ(fieldOf(info, "Page size:"), "225.882 x 141.061 pts") << info;
        std::vector<int> pages;
        for (const PdfImage& image : pdfImages(pdf)) {
            pages.push_back(image.page);
            EXPECT_EQ(image.summary, "image 640x192 1 " + c.pdfEncoding + " 204x98");
        }
        EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    }
}

TEST(ExportFormats, PagesWriteATiffOrAPdfPerScreen) {
    TempDirectory directory;
    directory.write("in.dat", kTwoScreens);
    ASSERT_EQ(render(directory, {"--pages", "in.dat", "t%d.tif"}).status, 0);
    ASSERT_EQ(render(directory, {"--pages", "in.dat", "p%02d.pdf"}).status, 0);
    EXPECT_EQ(entriesOf(directory.path()),
              (std::vector<std::string>{"in.dat", "p01.pdf", "p02.pdf", "t1.tif", "t2.tif"}));
    const std::vector<PixelSet> expected{firstOfTwoScreens(), secondOfTwoScreens()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const std::vector<TiffPage> tiff =
            loadTiffPages(directory.path() / ("t" + number + ".tif"));
        ASSERT_EQ(tiff.size(), 1U);
        EXPECT_EQ(tiff[0].picture.inkPixels(), expected[i]);
        EXPECT_EQ(tiff[0].pageCount, 1);
        const std::vector<Bitmap> pdf = rasterisePdf(directory.path() / ("p0" + number + ".pdf"));
        ASSERT_EQ(pdf.size(), 1U);
        EXPECT_EQ(pdf[0].inkPixels(), expected[i]);
    }
}

// --to names the type whatever the name ends in, standard output included.
TEST(ExportFormats, ToNamesTheType) {
    TempDirectory directory;
    directory.write("in.dat", kTwoScreens);
    ASSERT_EQ(render(directory, {"in.dat", "named.tif"}).status, 0);
    ASSERT_EQ(render(directory, {"in.dat", "named.pdf"}).status, 0);
    ASSERT_EQ(render(directory, {"in.dat", "named.png"}).status, 0);
    ASSERT_EQ(render(directory, {"--to", "tif", "in.dat", "fax.out"}).status, 0);
    EXPECT_EQ(readWhole(directory.path() / "fax.out"), readWhole(directory.path() / "named.tif"));
    ASSERT_EQ(render(directory, {"--to=PNG", "in.dat", "picture.pbm"}).status, 0);
    EXPECT_EQ(readWhole(directory.path() / "picture.pbm"),
              readWhole(directory.path() / "named.png"));
    struct Case {
        const char* type;
        const char* file;
    };
    for (const Case& c :
         {Case{"tiff", "named.tif"}, Case{"pdf", "named.pdf"}, Case{"png", "named.png"}}) {
        const ToolRun piped = render(directory, {"--to", c.type, "in.dat", "-"});
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, readWhole(directory.path() / c.file)) << c.type;
    }
    const ToolRun unknown = render(directory, {"--to", "gif", "in.dat", "x.gif"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "vyne-render: --to: 'gif' is none of png, pbm, tif, pdf (see vyne-render --help)\n");
}

}  // namespace
}  // namespace vyne::testing
