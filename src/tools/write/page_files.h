#pragma once

#include <cstdint>

#include "tools/output/output_names.h"
#include "tools/output/page_pattern.h"
#include "tools/write/output_format.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// Each screen as a picture file of its own, named by the pattern with the
// screen's number from 1. Each file is complete once it has its name, and
// none replaces an input that names protects.
class PageFiles : public ScreenSink {
public:
    PageFiles(PagePattern pattern, const OutputFormat& format, const OutputNames& names,
              Compression compression)
        : pattern_(std::move(pattern)), format_(format), names_(names), compression_(compression) {}

    void takeScreen(const GraphicsPage& page) override;

private:
    PagePattern pattern_;
    const OutputFormat& format_;
    const OutputNames& names_;
    Compression compression_;
    std::uint64_t written_ = 0;
};

}  // namespace vyne::tools
