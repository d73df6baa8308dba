// The one-time placement of every figure.  The 16-bit wraps are the saver's
// own and are kept: with 100-pixel images 655 figures spread over only 36
// pixels, because the count times the width wraps past 32767.  The Mixture
// start row is worked out in double precision, as it always was.
#include "scene/population.h"

#include <cmath>

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "render/sprite_image.h"
#include "scene/frame_advance.h"
#include "scene/scene_model.h"
#include "settings/settings_store.h"

namespace {

using scene::Quotient;
using scene::Remainder;

std::uint16_t SeedOf(int index, std::uint16_t clock) {
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(index) * clock) % 32767u);
}

// The Mixture start row: between about -H/2 and L.
std::int16_t MixtureRow(std::int16_t frameH, std::int16_t imageH) {
  std::int16_t limit = Wrap16(frameH - imageH - 10);
  std::int16_t twoH = Wrap16(frameH + frameH);
  double a = 1.5 * frameH - Remainder(scene::rand(), twoH);
  std::int16_t b = Remainder(scene::rand(), limit);
  std::int16_t y;
  if (a >= b) {
    y = Remainder(scene::rand(), limit);
  } else {
    double fresh = 1.5 * frameH - Remainder(scene::rand(), twoH);
    y = Wrap16(static_cast<std::int32_t>(std::trunc(fresh)));
  }
  if (y > limit) y = Wrap16(frameH - y);
  return y;
}

void PlaceHoppers(Hopper* list, const SpriteImage* table, std::int16_t kinds, std::int16_t count,
                  std::int16_t energy, std::uint16_t clock) {
  for (int i = 0; i < count; ++i) {
    Hopper& hopper = list[i];
    scene::srand(SeedOf(i, clock));
    hopper.image = Remainder(scene::rand(), kinds);
    std::int16_t w = scene::EntryWidth(table[hopper.image]);
    std::int16_t h = scene::EntryHeight(table[hopper.image]);
    std::int16_t spread = Wrap16(w * count);
    hopper.x = Wrap16(-(Remainder(scene::rand(), spread) + i));
    if (energy != 0) {
      std::int16_t step = Quotient(Wrap16(energy - frameHeight), 50);
      hopper.y = Wrap16(energy + Wrap16(i * step));
    } else {
      hopper.y = MixtureRow(frameHeight, h);
    }
    hopper.dx = Wrap16(Remainder(scene::rand(), 16) + 1);
    hopper.dy = 0;
  }
}

void SetWitchBand(std::int16_t moonSize) {
  switch (moonSize) {
    case 1:
      witchBandLow = 150, witchBandHigh = 250;
      break;
    case 2:
      // The band runs from 600 upwards: the remainder by -300 is 0 ... 299.
      witchBandLow = 600, witchBandHigh = 300;
      break;
    case 3:
      witchBandLow = 100, witchBandHigh = 500;
      break;
    default:
      break;
  }
}

void PlaceFlyers(std::int16_t count, std::uint16_t clock) {
  std::int16_t w = scene::EntryWidth(witchImages[0]);
  for (int j = 0; j < count; ++j) {
    Flyer& witch = witches[j];
    scene::srand(SeedOf(j, clock));
    witch.image = Remainder(scene::rand(), 1);
    witch.x = Wrap16(j * w + saverSettings.witchFrequency + 1280);
    witch.y = Wrap16(Remainder(scene::rand(), Wrap16(witchBandHigh - witchBandLow)) + witchBandLow);
    witch.speed = Wrap16(Remainder(scene::rand(), 4) + 2);
  }
}

}  // namespace

void LoadSpriteTables() {
  // LoadDib hands back only blocks the blit can draw, or null.
  char name[16];
  witchImages[0] = MakeSpriteImage("witch");
  for (int i = 0; i < kLanternImageCount; ++i) {
    wsprintf(name, "j%d", i);
    lanternImages[i] = MakeSpriteImage(name);
  }
  for (int i = 0; i < kPumpkinImageCount; ++i) {
    wsprintf(name, "p%d", i);
    pumpkinImages[i] = MakeSpriteImage(name);
  }
  PrepareFigureSpans();
}

void PopulateScene() {
  std::uint16_t clock = static_cast<std::uint16_t>(static_cast<std::uint64_t>(time(nullptr)) & 0xFFFFu);
  // The counts are clamped when the settings are read; they are clamped
  // again here so that a list is never overrun.
  PlaceHoppers(lanterns, lanternImages, kLanternImageCount, scene::LiveCount(saverSettings.lanternCount, kMaxLanterns),
               saverSettings.lanternEnergy, clock);
  PlaceHoppers(pumpkins, pumpkinImages, kPumpkinImageCount, scene::LiveCount(saverSettings.pumpkinCount, kMaxPumpkins),
               saverSettings.pumpkinEnergy, clock);
  SetWitchBand(saverSettings.moonSize);
  PlaceFlyers(scene::LiveCount(saverSettings.witchCount, kMaxWitches), clock);
}
