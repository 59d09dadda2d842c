#pragma once

#include "services/graphics_page.h"
#include "tools/bitmap_writer.h"
#include "viewer/fax_stream_decoder.h"

namespace vyne::tools {

// A screen as the tools write it: the pixel rows that the decoder fills,
// without the text row below them.
inline constexpr int kScreenRows = 192;
inline constexpr int kScreenWidth = GraphicsPage::kWidth;
static_assert(kScreenRows == (fax::kLastBandTop / fax::kBandHeight + 1) * fax::kBandHeight);

inline void writeScreen(BitmapWriter& writer, const GraphicsPage& page) {
    writer.writeRows(page.row(0), kScreenRows, GraphicsPage::kBytesPerRow);
}

}  // namespace vyne::tools
