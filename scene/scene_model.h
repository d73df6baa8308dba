// The scene's records: the jack-o-lanterns and pumpkins that hop in from the
// left, the witches that fly in from the right, the sprite tables they are
// drawn with, the frame they move in, and the scene's own pseudo-random
// generator, which must give exactly its sequences whatever the C library's does.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/sprite_image.h"

// One jack-o-lantern or pumpkin.
struct Hopper {
  std::int16_t x;      // left edge, frame pixels
  std::int16_t y;      // top edge, frame pixels, growing downwards
  std::int16_t dx;     // pixels per tick to the right, 1 ... 16, never changed
  std::int16_t dy;     // vertical velocity, positive downwards
  std::int16_t image;  // index into its kind's table
};

// One witch.
struct Flyer {
  std::int16_t x;
  std::int16_t y;
  std::int16_t speed;  // pixels per tick to the left
  std::int16_t image;  // always 0
};

inline constexpr int kMaxLanterns = 1000;
inline constexpr int kMaxPumpkins = 1000;
inline constexpr int kMaxWitches = 100;
inline constexpr int kLanternImageCount = 11;
inline constexpr int kPumpkinImageCount = 7;
inline constexpr int kWitchImageCount = 1;

extern Hopper lanterns[kMaxLanterns];
extern Hopper pumpkins[kMaxPumpkins];
extern Flyer witches[kMaxWitches];

extern SpriteImage lanternImages[kLanternImageCount];
extern SpriteImage pumpkinImages[kPumpkinImageCount];
extern SpriteImage witchImages[kWitchImageCount];

extern RECT frameRect;
extern std::int16_t frameWidth;
extern std::int16_t frameHeight;
extern std::int16_t witchBandLow;
extern std::int16_t witchBandHigh;

namespace scene {

// The generator: state = state * 214013 + 2531011 (mod 2^32); rand() gives
// bits 16-30 of the new state.  The state is 1 when the program starts.
void srand(std::uint16_t seed);
std::int16_t rand();
// The whole 32-bit state, for tests and benchmarks.
std::uint32_t GeneratorState();
void SetGeneratorStateForTesting(std::uint32_t state);

// a mod b truncated toward zero; a zero divisor gives 0, so an odd image
// size or frame size never divides by zero.
std::int16_t Remainder(std::int16_t a, std::int16_t b);
// a / b truncated toward zero; a zero divisor gives 0.
std::int16_t Quotient(std::int16_t a, std::int16_t b);

// How many of a kind of figure take part: the count the settings ask for,
// at least 0 and at most the table's size.  Placing and moving use the same
// number, so no figure moves that was not placed.
constexpr std::int16_t LiveCount(std::int16_t count, int tableSize) {
  return count < 0 ? std::int16_t{0} : (count > tableSize ? static_cast<std::int16_t>(tableSize) : count);
}

// Width and height of a table entry, 0 when its image is not there, so that a
// missing image is placed and moved like an empty one and never drawn.
std::int16_t EntryWidth(const SpriteImage& entry);
std::int16_t EntryHeight(const SpriteImage& entry);

}  // namespace scene
