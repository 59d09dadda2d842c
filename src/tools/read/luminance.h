#pragma once

namespace vyne::tools {

// The grey of a colour, each channel 0 to 255, by the luminance weights
// 299, 587 and 114 out of 1000.
inline unsigned luminance(unsigned red, unsigned green, unsigned blue) {
    constexpr unsigned kRedWeight = 299;
    constexpr unsigned kGreenWeight = 587;
    constexpr unsigned kBlueWeight = 114;
    constexpr unsigned kWeightTotal = 1000;
    return (red * kRedWeight + green * kGreenWeight + blue * kBlueWeight) / kWeightTotal;
}

}  // namespace vyne::tools
