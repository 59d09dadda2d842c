#pragma once

#include "fax/fax_format.h"
#include "model/graphics_page.h"
#include "tools/write/bitmap_writer.h"

namespace vyne::tools {

// A screen as the tools write it: the pixel rows that the decoder fills,
// without the text row below them.
inline constexpr int kScreenRows = fax::kScreenRows;
inline constexpr int kScreenWidth = GraphicsPage::kWidth;

inline void writeScreen(BitmapWriter& writer, const GraphicsPage& page) {
    writer.writeRows(page.row(0), kScreenRows, GraphicsPage::kBytesPerRow);
}

}  // namespace vyne::tools
