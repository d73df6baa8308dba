// Virtual-key codes of the old platform that the backends' key tables give
// but the rest of the program never names, so they live beside the tables
// rather than among the platform's own constants.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint16_t kVkSnapshot = 0x2C;
inline constexpr std::uint16_t kVkMultiply = 0x6A;
inline constexpr std::uint16_t kVkAdd = 0x6B;
inline constexpr std::uint16_t kVkSubtract = 0x6D;
inline constexpr std::uint16_t kVkDecimal = 0x6E;
inline constexpr std::uint16_t kVkDivide = 0x6F;
inline constexpr std::uint16_t kVkF13 = 0x7C;
inline constexpr std::uint16_t kVkNumLock = 0x90;
inline constexpr std::uint16_t kVkScroll = 0x91;

}  // namespace platform
