// The scene's records and its generator.  The generator is the scene's own,
// with its exact constants, so every figure lands where it always did; the
// safe remainder and quotient treat a zero divisor as giving 0.
#include "scene/scene_model.h"

Hopper lanterns[kMaxLanterns];
Hopper pumpkins[kMaxPumpkins];
Flyer witches[kMaxWitches];

SpriteImage lanternImages[kLanternImageCount];
SpriteImage pumpkinImages[kPumpkinImageCount];
SpriteImage witchImages[kWitchImageCount];

RECT frameRect;
std::int16_t frameWidth;
std::int16_t frameHeight;
std::int16_t witchBandLow = 100;
std::int16_t witchBandHigh = 500;

namespace scene {
namespace {

std::uint32_t generatorState = 1;

}  // namespace

void srand(std::uint16_t seed) { generatorState = seed; }

std::int16_t rand() {
  generatorState = generatorState * 214013u + 2531011u;
  return static_cast<std::int16_t>((generatorState >> 16) & 0x7FFFu);
}

std::uint32_t GeneratorState() { return generatorState; }
void SetGeneratorStateForTesting(std::uint32_t state) { generatorState = state; }

std::int16_t Remainder(std::int16_t a, std::int16_t b) {
  if (b == 0) return 0;
  return Wrap16(static_cast<std::int32_t>(a) % static_cast<std::int32_t>(b));
}

std::int16_t Quotient(std::int16_t a, std::int16_t b) {
  if (b == 0) return 0;
  // -32768 / -1 is 32768, which wraps back to -32768.
  return Wrap16(static_cast<std::int32_t>(a) / static_cast<std::int32_t>(b));
}

std::int16_t EntryWidth(const SpriteImage& entry) { return entry.dib == nullptr ? 0 : entry.width; }
std::int16_t EntryHeight(const SpriteImage& entry) { return entry.dib == nullptr ? 0 : entry.height; }

}  // namespace scene
