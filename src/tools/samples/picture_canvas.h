#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vyne::tools {

// A one-bit picture to draw on, packed as BitmapWriter rows; everything
// outside it is ignored.
class PictureCanvas {
public:
    PictureCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool ink(int x, int y) const;
    const std::uint8_t* row(int y) const { return bits_.data() + rowOffset(y); }

    void set(int x, int y);
    void fill(int x, int y, int width, int height);
    void frame(int x, int y, int width, int height, int thickness);
    void line(int x0, int y0, int x1, int y1);
    // Text in the 8 x 8 code page 437 font, each font pixel drawn as a
    // scale x scale square; (x, y) is the top-left corner of the first
    // character.
    void text(int x, int y, std::string_view text, int scale = 1);
    // Ink where level (0 paper to 64 ink) is above the 8 x 8 ordered
    // dither threshold of the pixel.
    void dither(int x, int y, int level);

private:
    std::size_t rowOffset(int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow_);
    }

    int width_;
    int height_;
    int bytesPerRow_;
    std::vector<std::uint8_t> bits_;
};

}  // namespace vyne::tools
