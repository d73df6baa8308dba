// The palette index of a presented colour: the way back from the 0x00RRGGBB
// pixels a backend receives to the indices they were shown through.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace platform {

class PaletteLookup {
 public:
  using Palette = std::array<std::uint32_t, 256>;  // 0x00RRGGBB

  explicit PaletteLookup(const Palette& palette);

  // The first index that holds `colour`; for a colour the palette does not
  // hold, the index of the nearest one (the first of equally near ones).
  std::uint8_t IndexOf(std::uint32_t colour) {
    if (colour == lastColour_) return lastIndex_;
    lastColour_ = colour;
    lastIndex_ = Find(colour);
    return lastIndex_;
  }

 private:
  static constexpr std::size_t kSlots = 512;  // twice the palette, so probes stay short
  static constexpr std::uint16_t kEmpty = 0xFFFF;

  std::uint8_t Find(std::uint32_t colour);
  std::uint8_t Nearest(std::uint32_t colour) const;
  static std::size_t SlotOf(std::uint32_t colour);

  Palette palette_;
  std::array<std::uint32_t, kSlots> colours_{};
  std::array<std::uint16_t, kSlots> indices_{};
  std::unordered_map<std::uint32_t, std::uint8_t> strangers_;  // colours outside the palette, once matched
  std::uint32_t lastColour_;
  std::uint8_t lastIndex_;
};

}  // namespace platform
