#include "host/terminal/png_encoding.h"

#include <new>

#include "codec/png_encoder.h"
#include "codec/png_error.h"

namespace vyne::host {

namespace {

constexpr int kTwoColourDepth = 1;
constexpr int kGreyDepth = 8;
constexpr int kWhite = 255;

void writeRows(ScaledRect& drawing, codec::PngEncoder& encoder, std::uint8_t* rowBuffer) {
    for (int y = 0; y < drawing.height(); ++y) {
        if (drawing.hasGreys()) {
            const std::uint8_t* levels = drawing.row(y);
            for (int x = 0; x < drawing.width(); ++x) {
                // Rounded as the sixel colour registers are (25 % is 64).
                rowBuffer[x] =
                    static_cast<std::uint8_t>((levels[x] * kWhite + kFullInk / 2) / kFullInk);
            }
        } else {
            drawing.packRow(y, rowBuffer);
        }
        encoder.writeRow(rowBuffer);
    }
    encoder.finish();
}

}  // namespace

std::vector<std::uint8_t> encodePng(ScaledRect& drawing) {
    std::vector<std::uint8_t> out;
    if (drawing.empty()) {
        return out;
    }
    std::vector<std::uint8_t> rowBuffer(
        static_cast<std::size_t>(drawing.hasGreys() ? drawing.width() : (drawing.width() + 7) / 8));
    const codec::PngHeader header{static_cast<std::uint32_t>(drawing.width()),
                                  static_cast<std::uint32_t>(drawing.height()),
                                  drawing.hasGreys() ? kGreyDepth : kTwoColourDepth};
    try {
        codec::PngEncoder encoder(
            [&out](const std::uint8_t* bytes, std::size_t count) {
                out.insert(out.end(), bytes, bytes + count);
            },
            header, codec::PngPacking::Smallest);
        writeRows(drawing, encoder, rowBuffer.data());
    } catch (const codec::PngError&) {
        out.clear();
    } catch (const std::bad_alloc&) {
        out.clear();
    }
    return out;
}

}  // namespace vyne::host
