// The colour table every sprite carries: black, a ramp of browns, olive
// greens and oranges at 1-111, a spread of unused colours, four greys and
// white.  The figures keep to 0, 14, 15 and 22-111 so that they look the same
// once the system's static colours take entries 0-9 and 246-255.
#pragma once

#include <array>

#include "platform/types.h"

namespace painter {

using ColourTable = std::array<RGBQUAD, 256>;

ColourTable BuildColourTable();

// Named places in the ramp that the painting code draws with.
inline constexpr BYTE kBlack = 0;
inline constexpr BYTE kDeepRim = 14;     // darkest brown a figure uses
inline constexpr BYTE kRim = 15;         // the brown outline that lifts a pumpkin off the night sky
inline constexpr BYTE kBrownFirst = 22;  // 22-40 browns, dark to light
inline constexpr BYTE kBrownLast = 40;
inline constexpr BYTE kOliveFirst = 41;  // 41-60 olive greens, dark to light
inline constexpr BYTE kOliveLast = 60;
inline constexpr BYTE kOrangeFirst = 61;  // 61-99 pumpkin skin, shadow to highlight
inline constexpr BYTE kOrangeLast = 99;
inline constexpr BYTE kGlowFirst = 100;  // 100-110 candle glow, orange to pale yellow
inline constexpr BYTE kGlowLast = 110;
inline constexpr BYTE kTopOrange = 111;  // (231, 115, 0)
inline constexpr BYTE kBackground = 255;

}  // namespace painter
