// A frame of the default scene with a large moon, composed headless and
// shown through the system palette, written as a PNG to look at.  The file
// goes where tests/support/picture_path.h says (the docs/ picture is made
// with $GOURDLIGHT_PICTURE_DIR=docs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/headless/png_file.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_device.h"
#include "platform/user/user.h"
#include "render/offscreen_surface.h"
#include "scene/frame_advance.h"
#include "scene_test_support.h"
#include "tests/support/picture_path.h"

namespace {

TEST(FramePicture, DefaultSceneWithALargeMoonAt1024x768) {
  scene_test::LoadTablesOnce();
  SaverSettings saved = saverSettings;
  platform::gdi::ResetPaletteDeviceForTesting();
  platform::SetCalendarClockForTesting(1766400000);
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(20, 20, 1, 3);
  FlushSystemPalette();
  CreateOffscreenSurface(1024, 768, pumpkinImages[0]);
  ASSERT_NE(offscreenSurface.bits, nullptr);
  PopulateScene();
  // Long enough for the hoppers to be in view and the witch to reach the moon.
  for (int tick = 0; tick < 400; ++tick) ComposeFrame();

  std::vector<std::uint32_t> pixels(1024u * 768u, 0);
  platform::gdi::PixelTarget target{pixels.data(), 1024, 1024, 768};
  HDC window = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 1024, 768}, 0);
  SelectPalette(window, identityPalette.palette, FALSE);
  RealizePalette(window);
  PresentFrame(window);
  platform::gdi::ReleaseTargetDC(window);

  int visible = 0;
  for (int i = 0; i < 20; ++i) {
    if (lanterns[i].x > -100 && lanterns[i].x < 1024) ++visible;
    if (pumpkins[i].x > -100 && pumpkins[i].x < 1024) ++visible;
  }
  EXPECT_GE(visible, 10) << "too few figures in view to be worth a picture";
  EXPECT_EQ(pixels[300u * 1024u + 750u], 0xFFFFFFu) << "the moon's centre is white";
  EXPECT_EQ(pixels[10u * 1024u + 10u], 0x000000u) << "the sky is black";

  EXPECT_TRUE(platform::WritePng(test_pictures::PathFor("frame-large-moon.png"), pixels.data(), 1024,
                                 768, 1024));
  ReleaseOffscreenSurface();
  saverSettings = saved;
  scene_test::ResetScene();
  platform::gdi::ResetPaletteDeviceForTesting();
}

}  // namespace
