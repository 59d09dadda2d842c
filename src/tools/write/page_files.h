#pragma once

#include <cstdint>

#include "tools/output/page_pattern.h"
#include "tools/write/output_format.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// Each screen as a picture file of its own, named by the pattern with the
// screen's number from 1. Each file is complete once it has its name.
class PageFiles : public ScreenSink {
public:
    PageFiles(PagePattern pattern, const OutputFormat& format, Compression compression)
        : pattern_(std::move(pattern)), format_(format), compression_(compression) {}

    void takeScreen(const GraphicsPage& page) override;

private:
    PagePattern pattern_;
    const OutputFormat& format_;
    Compression compression_;
    std::uint64_t written_ = 0;
};

}  // namespace vyne::tools
