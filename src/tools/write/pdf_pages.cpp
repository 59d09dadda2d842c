/*
 * Writes a PDF front to back without going back: the constructor puts the header and the shared
 * drawing, each takeScreen adds an image and its page, and finish adds the page tree, the
 * catalogue and the cross-reference table. Output goes through put, which keeps written_ equal to
 * the position in the file; beginObject stores that position for the table. A write that went
 * around put would make the later offsets wrong. finish is called once, after the last screen.
 */
#include "tools/write/pdf_pages.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/fax_resolution.h"
#include "tools/common/tool_failure.h"

namespace vyne::tools {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPageWidth = kScreenWidth * kPointsPerInch / kDotsPerInchAcross;
constexpr double kPageHeight = kScreenRows * kPointsPerInch / kDotsPerInchDown;

// The objects: the catalogue, the page tree, the drawing that every page
// shares (its image over the whole page), then each page's image and the
// page itself.
constexpr std::uint64_t kCatalog = 1;
constexpr std::uint64_t kPageTree = 2;
constexpr std::uint64_t kDrawing = 3;
constexpr std::uint64_t kFirstPageObject = 4;
// Page 0 has image 4 and page object 5, page 1 has 6 and 7, so finish can work out the references
// without a list.
constexpr std::uint64_t imageObject(std::uint64_t page) { return kFirstPageObject + 2 * page; }
constexpr std::uint64_t pageObject(std::uint64_t page) { return imageObject(page) + 1; }

// The cross-reference table tells each place in ten digits.
constexpr std::uint64_t kMostBytes = 9'999'999'999;

// The header's second line marks the file as binary for programs that guess.
constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

// A length in points, cut to four places: rounded up, a page would come out
// one pixel wider at its own resolution.
std::string points(double value) {
    // 12.34567 becomes 123456.7, is floored to 123456 and comes out as 12.3456.
    constexpr double kPlaces = 1e4;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.4f", std::floor(value * kPlaces) / kPlaces);
    return text.data();
}

std::string reference(std::uint64_t object) { return std::to_string(object) + " 0 R"; }

}  // namespace

PdfPages::PdfPages(OutputFile& file, Compression compression)
    : file_(file), compression_(compression) {
    if (compression_ == Compression::Deflate) {
        flate_ = std::make_unique<FlateCoder>(file_.displayName());
    } else if (compression_ == Compression::Group4) {
        group4_ = std::make_unique<Group4Coder>(file_.displayName());
    }
    put(kHeader);
    // An image fills a unit square, which cm stretches to the page size; each page's resources
    // bind /Im to its own image.
    const std::string drawing =
        "q " + points(kPageWidth) + " 0 0 " + points(kPageHeight) + " 0 0 cm /Im Do Q\n";
    beginObject(kDrawing);
    put("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing +
        "endstream\nendobj\n");
}

void PdfPages::put(std::string_view text) {
    file_.write(text.data(), text.size());
    written_ += text.size();
}

void PdfPages::put(std::span<const std::uint8_t> bytes) {
    file_.write(bytes.data(), bytes.size());
    written_ += bytes.size();
}

void PdfPages::beginObject(std::uint64_t number) {
    if (written_ > kMostBytes) {
        throw ToolFailure(file_.displayName(), "write failed: too large for a PDF");
    }
    // Objects come out of number order: 3 is first and makes room for 1 and 2, whose places stay 0
    // until finish begins them.
    if (offsets_.size() < number) {
        offsets_.resize(number);
    }
    offsets_[number - 1] = written_;
    put(std::to_string(number) + " 0 obj\n");
}

std::string_view PdfPages::filterOf() const {
    switch (compression_) {
        case Compression::Deflate:
            return " /Filter /FlateDecode";
        case Compression::Group4:
            // /K -1 means Group 4; the width is spelled out because the filter's default is 1728
            // columns.
            return " /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 640 /Rows 192 >>";
        case Compression::None:
            break;
    }
    return "";
}

std::span<const std::uint8_t> PdfPages::imageOf(const GraphicsPage& page) {
    // Group 4 codes ink as black itself; a grey image has black as 0.
    if (compression_ == Compression::Group4) {
        return group4_->code(page);
    }
    // The rows are read as one block from row 0, so they must lie one after another.
    const std::uint8_t* const rows = page.row(0);
    for (std::size_t i = 0; i < grey_.size(); ++i) {
        grey_[i] = static_cast<std::uint8_t>(~rows[i]);
    }
    if (compression_ == Compression::Deflate) {
        return flate_->code(grey_);
    }
    return grey_;
}

void PdfPages::takeScreen(const GraphicsPage& page) {
    static_assert(kScreenWidth == 640 && kScreenRows == 192);
    // Coded first, since the dictionary in front of the data tells its length.
    const std::span<const std::uint8_t> image = imageOf(page);
    beginObject(imageObject(pages_));
    put("<< /Subtype /Image /Width 640 /Height 192 /ColorSpace /DeviceGray "
        "/BitsPerComponent 1 /Length " +
        std::to_string(image.size()) + std::string(filterOf()) + " >>\nstream\n");
    put(image);
    // This first line break is not counted in /Length.
    put("\nendstream\nendobj\n");
    beginObject(pageObject(pages_));
    put("<< /Type /Page /Parent " + reference(kPageTree) + " /Resources << /XObject << /Im " +
        reference(imageObject(pages_)) + " >> >> /Contents " + reference(kDrawing) +
        " >>\nendobj\n");
    ++pages_;
}

void PdfPages::finish() {
    beginObject(kPageTree);
    // The pages inherit /MediaBox from here.
    put("<< /Type /Pages /Count " + std::to_string(pages_) + " /MediaBox [0 0 " +
        points(kPageWidth) + " " + points(kPageHeight) + "] /Kids [");
    for (std::uint64_t page = 0; page < pages_; ++page) {
        put(page % 8 == 0 ? "\n" : " ");
        put(reference(pageObject(page)));
    }
    put(" ] >>\nendobj\n");
    beginObject(kCatalog);
    put("<< /Type /Catalog /Pages " + reference(kPageTree) + " >>\nendobj\n");
    // Taken before the table is put, because startxref gives the place where it begins.
    const std::uint64_t table = written_;
    // Object 0, the head of the free list, adds one: two pages make objects 1 to 7 and a size of
    // 8.
    put("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    for (const std::uint64_t offset : offsets_) {
        std::array<char, 24> entry{};
        // PDF fixes each entry at 20 bytes, hence the blank before the line break.
        std::snprintf(entry.data(), entry.size(), "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset));
        put(std::string_view(entry.data()));
    }
    put("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
        reference(kCatalog) + " >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
}

}  // namespace vyne::tools
