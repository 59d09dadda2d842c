// The page as iTerm2 inline images: each rect one PNG file, stretched over
// exactly its cells (so nothing is resampled when the cell size is right)
// and leaving the cursor where it was, so the image never scrolls the screen.
#include <string>
#include <vector>

#include "host/terminal/base64.h"
#include "host/terminal/page_scaling.h"
#include "host/terminal/pixel_protocol.h"
#include "host/terminal/png_encoding.h"
#include "host/terminal/terminal_sequences.h"

namespace vyne::host {

namespace {

constexpr std::string_view kFileStart = "1337;File=inline=1;size=";

class ItermProtocol : public PixelProtocol {
public:
    std::string_view name() const override { return "iterm2"; }

    std::string draw(const GraphicsPage& page, CellRect rect, CellPixels cell) override {
        ScaledRect drawing(page, rect, cell);
        const std::vector<std::uint8_t> png = encodePng(drawing);
        if (png.empty()) {
            return {};
        }
        std::string out = moveTo(drawing.rect().firstRow, drawing.rect().firstColumn);
        out += kOscStart;
        out += kFileStart;
        out += std::to_string(png.size());
        // A bare number counts cells.
        out += ";width=" + std::to_string(drawing.columns());
        out += ";height=" + std::to_string(drawing.rows());
        out += ";preserveAspectRatio=0;doNotMoveCursor=1:";
        out += base64(png);
        out += kBell;
        return out;
    }
};

}  // namespace

std::unique_ptr<PixelProtocol> makeItermProtocol() { return std::make_unique<ItermProtocol>(); }

}  // namespace vyne::host
