#pragma once

#include <hpdf.h>

#include <cerrno>
#include <string>

#include "tools/output/output_file.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// A PDF through libharu: one page a screen, sized so that its 640 x 192
// pixels stand at a fax's normal-mode resolution, each page one one-bit
// image that libharu compresses with CCITT Group 4 (CCITTFaxDecode).
// libharu builds the whole document in memory and writes it at finish.
// The output file must have nothing written to it before.
class PdfPages : public ScreenWriter {
public:
    // Throws ToolFailure when libharu cannot begin a document.
    explicit PdfPages(OutputFile& file);
    ~PdfPages() override;
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    void takeScreen(const GraphicsPage& page) override;
    void finish() override;

    // The last failure libharu told for this document; for a file that
    // could not be written, with the system's reason, which errno holds
    // still.
    void setError(HPDF_STATUS error, HPDF_STATUS detail) {
        error_ = error;
        detail_ = detail;
        systemError_ = error == HPDF_FILE_IO_ERROR ? errno : 0;
    }

private:
    [[noreturn]] void fail() const;

    OutputFile& file_;
    HPDF_Doc document_ = nullptr;
    HPDF_STATUS error_ = HPDF_OK;
    HPDF_STATUS detail_ = HPDF_OK;
    int systemError_ = 0;
};

}  // namespace vyne::tools
