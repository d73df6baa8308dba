// What the scene tests share: the real sprite tables loaded once, settings
// put to known values, the frame set to a size, and the calendar clock fixed.
#pragma once

#include <cstdint>

#include "platform/kernel/calendar_clock.h"
#include "scene/population.h"
#include "scene/scene_model.h"
#include "settings/settings_store.h"

namespace scene_test {

inline void LoadTablesOnce() {
  static bool loaded = false;
  if (!loaded) {
    LoadSpriteTables();
    loaded = true;
  }
}

inline void SetFrame(std::int16_t width, std::int16_t height) {
  frameRect = RECT{0, 0, width, height};
  frameWidth = width;
  frameHeight = height;
}

inline SaverSettings Settings(std::int16_t lanterns, std::int16_t pumpkins, std::int16_t witchCount,
                              std::int16_t moon = 0) {
  SaverSettings settings{};
  settings.refreshMs = 50;
  settings.lanternCount = lanterns;
  settings.pumpkinCount = pumpkins;
  settings.witchCount = witchCount;
  settings.moonSize = moon;
  settings.witchFrequency = 1000;
  return settings;
}

// Puts every value back that a scene test changes.
inline void ResetScene() {
  witchBandLow = 100;
  witchBandHigh = 500;
  platform::SetCalendarClockForTesting(std::nullopt);
}

}  // namespace scene_test
