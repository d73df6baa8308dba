// A small open-addressing table over the 256 palette colours.  A screen of
// the saver holds only palette colours; anything else (a window drawn under
// another palette) falls back to the nearest colour, found once and kept.
#include "platform/backend/headless/palette_lookup.h"

namespace platform {

PaletteLookup::PaletteLookup(const Palette& palette) : palette_(palette) {
  indices_.fill(kEmpty);
  // Later duplicates of a colour keep the first index.
  for (std::size_t index = 0; index < palette.size(); ++index) {
    std::size_t slot = SlotOf(palette[index]);
    while (indices_[slot] != kEmpty && colours_[slot] != palette[index]) slot = (slot + 1) % kSlots;
    if (indices_[slot] != kEmpty) continue;
    colours_[slot] = palette[index];
    indices_[slot] = static_cast<std::uint16_t>(index);
  }
  lastColour_ = palette[0];
  lastIndex_ = 0;
}

std::size_t PaletteLookup::SlotOf(std::uint32_t colour) {
  // Fibonacci hashing: the top bits of the product spread neighbouring colours.
  return static_cast<std::uint32_t>(colour * 2654435769u) >> 23;
}

std::uint8_t PaletteLookup::Find(std::uint32_t colour) {
  for (std::size_t slot = SlotOf(colour); indices_[slot] != kEmpty; slot = (slot + 1) % kSlots) {
    if (colours_[slot] == colour) return static_cast<std::uint8_t>(indices_[slot]);
  }
  if (auto found = strangers_.find(colour); found != strangers_.end()) return found->second;
  const std::uint8_t nearest = Nearest(colour);
  strangers_.emplace(colour, nearest);
  return nearest;
}

std::uint8_t PaletteLookup::Nearest(std::uint32_t colour) const {
  auto channel = [](std::uint32_t value, int shift) { return static_cast<int>((value >> shift) & 0xFF); };
  std::uint8_t best = 0;
  int bestDistance = -1;
  for (std::size_t index = 0; index < palette_.size(); ++index) {
    int distance = 0;
    for (int shift : {16, 8, 0}) {
      const int difference = channel(colour, shift) - channel(palette_[index], shift);
      distance += difference * difference;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint8_t>(index);
    }
  }
  return best;
}

}  // namespace platform
