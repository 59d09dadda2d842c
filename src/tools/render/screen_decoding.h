#pragma once

#include <cstdint>

#include "services/record_reader.h"
#include "tools/render/progress_line.h"
#include "tools/write/screen_sink.h"

namespace vyne::tools {

// Decodes the fax data the reader brings in the given format with the
// viewer's decoder, and hands the sink the screens that the viewer shows:
// each screen that fills up, when the viewer would pause on it, then the
// last screen as it stands at the end of the data. Returns how many there
// were. Throws ToolFailure when the data cannot be read.
std::uint64_t decodeScreens(RecordReader& reader, float format, ScreenSink& sink,
                            ProgressLine& progress);

}  // namespace vyne::tools
