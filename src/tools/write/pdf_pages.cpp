#include "tools/write/pdf_pages.h"

#include <array>
#include <cstdio>

#include "model/fax_resolution.h"
#include "tools/common/tool_failure.h"
#include "tools/write/screen_image.h"

namespace vyne::tools {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr HPDF_REAL kPageWidth =
    static_cast<HPDF_REAL>(kScreenWidth * kPointsPerInch / kDotsPerInchAcross);
constexpr HPDF_REAL kPageHeight =
    static_cast<HPDF_REAL>(kScreenRows * kPointsPerInch / kDotsPerInchDown);
constexpr std::size_t kCopyBytes = 1 << 16;

void recordError(HPDF_STATUS error, HPDF_STATUS detail, void* user) {
    static_cast<PdfPages*>(user)->setError(error, detail);
}

}  // namespace

PdfPages::PdfPages(OutputFile& file) : file_(file) {
    document_ = HPDF_New(recordError, this);
    if (document_ == nullptr) {
        throw ToolFailure(file_.displayName(), "out of memory");
    }
    // libharu 2.3 always compresses a one-bit image with Group 4, but names
    // the CCITTFaxDecode filter in the image only when image compression
    // is on.
    if (HPDF_SetCompressionMode(document_, HPDF_COMP_IMAGE) != HPDF_OK) {
        HPDF_Free(document_);
        document_ = nullptr;
        throw ToolFailure(file_.displayName(), "out of memory");
    }
}

PdfPages::~PdfPages() { HPDF_Free(document_); }

void PdfPages::fail() const {
    if (systemError_ != 0) {
        throw ToolFailure(file_.displayName(), "write failed: " + systemReason(systemError_));
    }
    std::array<char, 64> code{};
    std::snprintf(code.data(), code.size(), "libharu error 0x%04lX, detail %lu",
                  static_cast<unsigned long>(error_), static_cast<unsigned long>(detail_));
    throw ToolFailure(file_.displayName(), std::string("write failed: ") + code.data());
}

void PdfPages::takeScreen(const GraphicsPage& page) {
    // Ink is 1 in the screen's rows. libharu's Group 4 encoder takes a set
    // bit as black already; its black_is1 flag would invert the picture.
    const HPDF_Image image =
        HPDF_Image_LoadRaw1BitImageFromMem(document_, page.row(0), kScreenWidth, kScreenRows,
                                           GraphicsPage::kBytesPerRow, HPDF_FALSE, HPDF_TRUE);
    const HPDF_Page pdfPage = image == nullptr ? nullptr : HPDF_AddPage(document_);
    if (pdfPage == nullptr || HPDF_Page_SetWidth(pdfPage, kPageWidth) != HPDF_OK ||
        HPDF_Page_SetHeight(pdfPage, kPageHeight) != HPDF_OK ||
        HPDF_Page_DrawImage(pdfPage, image, 0, 0, kPageWidth, kPageHeight) != HPDF_OK) {
        fail();
    }
}

void PdfPages::finish() {
    // Written straight into the file where it can be named; else through a
    // second copy of the document in libharu's memory.
    if (const std::optional<std::string> path = file_.pathForWholeWrite()) {
        if (HPDF_SaveToFile(document_, path->c_str()) != HPDF_OK) {
            fail();
        }
        return;
    }
    if (HPDF_SaveToStream(document_) != HPDF_OK) {
        fail();
    }
    std::array<HPDF_BYTE, kCopyBytes> bytes{};
    for (;;) {
        HPDF_UINT32 got = bytes.size();
        const HPDF_STATUS status = HPDF_ReadFromStream(document_, bytes.data(), &got);
        file_.write(bytes.data(), got);
        if (status == HPDF_STREAM_EOF) {
            break;
        }
        if (status != HPDF_OK) {
            fail();
        }
    }
}

}  // namespace vyne::tools
