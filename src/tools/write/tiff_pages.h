#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string>

#include "tools/common/tiff_streams.h"
#include "tools/output/output_file.h"
#include "tools/write/output_format.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// A multi-page TIFF through libtiff: one page a screen, each 640 x 192
// pixels in one strip compressed with CCITT Group 4, deflate or not at all,
// ink as 1 with min-is-white, at a fax's normal-mode resolution, numbered
// page n of the count given beforehand (numbers above 65,535 are told as
// 65,535 of an unknown count); BigTIFF when so many pages could pass 4 GiB.
class TiffPages : public ScreenWriter {
public:
    // It takes no more screens than the pages told. Throws ToolFailure when
    // the file cannot be begun.
    TiffPages(OutputFile& file, std::uint64_t pages, Compression compression);
    ~TiffPages() override;
    TiffPages(const TiffPages&) = delete;
    TiffPages& operator=(const TiffPages&) = delete;

    void takeScreen(const GraphicsPage& page) override;
    void finish() override;

private:
    [[noreturn]] void fail() const;

    OutputFile& file_;
    std::uint64_t pages_;
    std::uint16_t compression_;
    std::uint64_t written_ = 0;
    // The last failure libtiff told for this file.
    std::string error_;
    TiffHandle tiff_;
};

}  // namespace vyne::tools
