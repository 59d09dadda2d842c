#pragma once

#include <cstdint>

#include "model/graphics_page.h"
#include "services/record_reader.h"
#include "tools/render/progress_line.h"

namespace vyne::tools {

// Takes the screens of a fax data file in order.
class ScreenSink {
public:
    virtual ~ScreenSink() = default;
    virtual void takeScreen(const GraphicsPage& page) = 0;
};

// Decodes the fax data the reader brings in the given format with the
// viewer's decoder, and hands the sink the screens that the viewer shows:
// each screen that fills up, when the viewer would pause on it, then the
// last screen as it stands at the end of the data. Returns how many there
// were. Throws ToolFailure when the data cannot be read.
std::uint64_t decodeScreens(RecordReader& reader, float format, ScreenSink& sink,
                            ProgressLine& progress);

}  // namespace vyne::tools
