#include "host/web/picture_png.h"

#include <array>

#include "codec/png_density.h"
#include "codec/stored_png_encoder.h"
#include "model/fax_resolution.h"
#include "model/screen_model.h"

namespace vyne::web {

namespace {

constexpr int kPictureRows = (ScreenModel::kPromptRow - 1) * ScreenModel::kCellSize;
constexpr int kOneBit = 1;

}  // namespace

// A screen is 15 KB, small enough to save as it is, in stored blocks. In
// PNG's greyscale a set bit is white: the page's ink bits are inverted.
std::vector<std::uint8_t> picturePng(const GraphicsPage& page) {
    std::vector<std::uint8_t> png;
    codec::StoredPngEncoder encoder(
        [&png](const std::uint8_t* bytes, std::size_t count) {
            png.insert(png.end(), bytes, bytes + count);
        },
        {GraphicsPage::kWidth, kPictureRows, kOneBit,
         codec::pngDensityOfDotsPerInch(kDotsPerInchAcross, kDotsPerInchDown)});
    std::array<std::uint8_t, GraphicsPage::kBytesPerRow> grey{};
    for (int y = 0; y < kPictureRows; ++y) {
        const std::uint8_t* row = page.row(y);
        for (std::size_t i = 0; i < grey.size(); ++i) {
            grey[i] = static_cast<std::uint8_t>(~row[i]);
        }
        encoder.writeRow(grey.data());
    }
    encoder.finish();
    return png;
}

}  // namespace vyne::web
