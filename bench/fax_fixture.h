#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyne::bench {

// One screen of a made-up but realistic fax: lines of lettering over a
// halftone area, 640 x 192 pixels, one byte per pixel (1 = ink).
std::vector<std::uint8_t> fixtureScreen(int screenIndex);

// The screen as fax data: one band of six rows after another, every band
// but the file's first opened by "K", "c" and four parameter characters,
// 640 column characters a band and a carriage return and line feed after
// it. The pixels that the band change always draws are part of the picture.
void appendFaxScreen(std::string& out, const std::vector<std::uint8_t>& pixels, bool firstOfFile);

// The same screen as the bands of a two-colour DEC sixel image.
void appendSixelScreen(std::string& out, const std::vector<std::uint8_t>& pixels);

std::string sixelHeader(int width, int height);
std::string sixelTrailer();

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 192;

}  // namespace vyne::bench
