#pragma once

namespace vyne {

// A fax's normal mode, 204 dots per inch across and 98 down: a screen of
// 640 x 192 pixels at this resolution shows the shape it had on the old
// screen.
inline constexpr double kDotsPerInchAcross = 204.0;
inline constexpr double kDotsPerInchDown = 98.0;

}  // namespace vyne
