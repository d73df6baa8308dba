// What the window shows after each tick's copy is the whole surface as the
// tick before composed it, pixel for pixel: the copy compares only what
// the scene's drawing noted, so a write it failed to note would leave a
// stale pixel on the screen.  Scenes with every kind of figure, the moon's
// sizes, frames of odd sizes, enough ticks for hoppers to come in and
// witches to fly across, and surfaces wider than 8188 pixels, where the
// blits' 16-bit row step is shorter than the surface's rows and figures land
// away from where they are drawn, in both row orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_device.h"
#include "platform/user/user.h"
#include "platform/wing/wing_testing.h"
#include "render/offscreen_surface.h"
#include "render/transparent_blit.h"
#include "scene/frame_advance.h"
#include "scene_test_support.h"

namespace {

using platform::wing::Recommendation;

struct Scene {
  const char* name;
  std::int16_t width, height;
  std::int16_t lanterns, pumpkins, witches, moon;
  int ticks;
  Recommendation rows;
};

// The surface's index at (x, y), top row first.
std::uint8_t SurfaceIndex(int x, int y) {
  const int row = offscreenSurface.orientation == 1 ? frameHeight - 1 - y : y;
  const int stride = (frameWidth + 3) & ~3;
  return offscreenSurface.bits[static_cast<std::size_t>(row) * stride + x];
}

// The same pixel in the system palette.
std::uint32_t SurfaceColour(int x, int y) { return platform::gdi::SystemPaletteColour(SurfaceIndex(x, y)); }

TEST(ShownFrame, TheWindowShowsTheWholeSurfaceAfterEveryTick) {
  scene_test::LoadTablesOnce();
  const SaverSettings saved = saverSettings;
  const Scene scenes[] = {
      {"default figures, large moon", 1024, 768, 20, 20, 1, 3, 400, Recommendation::TopDown},
      {"largest scene, medium moon", 1280, 720, 1000, 1000, 100, 2, 120, Recommendation::TopDown},
      {"odd size, small moon", 333, 211, 5, 5, 3, 1, 300, Recommendation::TopDown},
      // A whole number of 4-byte words: the rows are exactly this long.
      {"wider than the blits' row step, top-down", 9000, 200, 30, 30, 0, 0, 40, Recommendation::TopDown},
      {"wider than the blits' row step, bottom-up", 9000, 200, 30, 30, 0, 0, 40, Recommendation::BottomUp},
  };
  for (const Scene& scene : scenes) {
    platform::wing::SetRecommendationForTesting(scene.rows);
    platform::gdi::ResetPaletteDeviceForTesting();
    platform::SetCalendarClockForTesting(1766400000);
    scene_test::SetFrame(scene.width, scene.height);
    saverSettings = scene_test::Settings(scene.lanterns, scene.pumpkins, scene.witches, scene.moon);
    saverSettings.witchFrequency = 10;
    FlushSystemPalette();
    CreateOffscreenSurface(scene.width, scene.height, pumpkinImages[0]);
    ASSERT_NE(offscreenSurface.bits, nullptr) << scene.name;
    if (scene.width > 8188) {
      ASSERT_NE(DibStride(&offscreenSurface.info.header), static_cast<std::uint32_t>(scene.width)) << scene.name;
    }
    PopulateScene();

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(scene.width) * scene.height, 0x777777);
    platform::gdi::PixelTarget target{pixels.data(), scene.width, scene.width, scene.height};
    HDC window = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, scene.width, scene.height}, 0);
    SelectPalette(window, identityPalette.palette, FALSE);
    RealizePalette(window);
    int badTicks = 0;
    std::size_t drawn = 0;
    for (int tick = 0; tick < scene.ticks && badTicks < 3; ++tick) {
      ComposeFrame();
      PresentFrame(window);
      int wrong = 0;
      for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
          drawn += SurfaceIndex(x, y) != 0;
          if (pixels[static_cast<std::size_t>(y) * scene.width + x] != SurfaceColour(x, y)) ++wrong;
        }
      }
      if (wrong != 0) ++badTicks;
      EXPECT_EQ(wrong, 0) << scene.name << ", tick " << tick;
    }
    EXPECT_GT(drawn, 0u) << scene.name << ": nothing reached the surface";
    platform::gdi::ReleaseTargetDC(window);
    ReleaseOffscreenSurface();
  }
  platform::wing::SetRecommendationForTesting(Recommendation::TopDown);
  saverSettings = saved;
  scene_test::ResetScene();
  platform::gdi::ResetPaletteDeviceForTesting();
}

}  // namespace
