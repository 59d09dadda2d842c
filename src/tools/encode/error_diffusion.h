#pragma once

#include <cstdint>
#include <vector>

namespace vyne::tools {

// Greys turned into ink and paper by Floyd and Steinberg's error
// diffusion, row after row: each pixel becomes ink when it is darker than
// middle grey, and what that makes it lighter or darker than it was is
// passed on, 7/16 to the pixel on its right, 3/16, 5/16 and 1/16 to the
// three below it from the left, so that each stretch keeps its share of
// ink.
class ErrorDiffusion {
public:
    explicit ErrorDiffusion(std::uint32_t width);

    // The next row of greys, 0 black to 255 white, as ink packed as
    // BitmapWriter rows.
    void toInk(const std::vector<double>& greys, std::uint8_t* packed);

private:
    // The errors passed on to this row and to the next, one pixel of
    // margin on either side.
    std::vector<double> current_;
    std::vector<double> next_;
};

}  // namespace vyne::tools
