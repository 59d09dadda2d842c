#pragma once

#include <cstdint>
#include <string>

#include "tools/output/page_pattern.h"
#include "tools/render/screen_decoding.h"
#include "tools/write/output_format.h"

namespace vyne::tools {

// Each screen as a picture file of its own, named by the pattern with the
// screen's number from 1. Each file is complete once it has its name.
class PageFiles : public ScreenSink {
public:
    PageFiles(PagePattern pattern, ImageFormat format, std::string inputName)
        : pattern_(std::move(pattern)), format_(format), inputName_(std::move(inputName)) {}

    void takeScreen(const GraphicsPage& page) override;

private:
    PagePattern pattern_;
    ImageFormat format_;
    std::string inputName_;
    std::uint64_t written_ = 0;
};

}  // namespace vyne::tools
