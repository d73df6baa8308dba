// Composing frames on the surface: the moon, the figures drawn through
// their opaque runs byte for byte as BlitTransparent draws them (the built-in
// images and files that replace them), both row orders looking the same on
// screen, a surface too wide for the blits' row length still shown as it
// is, no surface meaning nothing drawn, and a tick that allocates nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_device.h"
#include "platform/user/user.h"
#include "platform/wing/wing_testing.h"
#include "render/offscreen_surface.h"
#include "render/sprite_image.h"
#include "render/transparent_blit.h"
#include "scene/frame_advance.h"
#include "scene/population.h"
#include "scene_test_support.h"
#include "tests/render/sprite_test_bitmaps.h"

namespace {

using platform::wing::Recommendation;

// Takes the absolute row count because biHeight is negative for a top-down surface. With a stride
// of 1024 and biHeight -768 the result is 1024 * 768 = 786432, row padding included. The surface
// must exist, since SurfaceCopy reads this many bytes from its bits.
std::size_t SurfaceBytes() {
  std::int32_t rows = offscreenSurface.info.header.biHeight;
  return static_cast<std::size_t>(DibStride(&offscreenSurface.info.header)) * static_cast<std::size_t>(rows < 0 ? -rows : rows);
}

std::vector<std::uint8_t> SurfaceCopy() {
  return std::vector<std::uint8_t>(offscreenSurface.bits, offscreenSurface.bits + SurfaceBytes());
}

// The whole surface as the screen shows it, top row first.
std::vector<std::uint32_t> Shown() {
  // The fill colour is neither black nor white, so a pixel that PresentFrame leaves unwritten
  // cannot pass for sky or moon.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(frameWidth) * frameHeight, 0xABCDEF);
  platform::gdi::PixelTarget target{pixels.data(), frameWidth, frameWidth, frameHeight};
  HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, frameWidth, frameHeight}, 0);
  PresentFrame(dc);
  platform::gdi::ReleaseTargetDC(dc);
  return pixels;
}

// The frame the plain blit makes with the figures where the last tick left
// them, in drawing order, over the clear and the large moon.
std::vector<std::uint8_t> ReferenceFrame(int lanternCount, int pumpkinCount, int witchCount) {
  // Draws over the live surface, so a caller must copy the composed frame before calling this. The
  // ellipse is the box of moon 3, which makes the result comparable only with scenes built with
  // that moon.
  PatBlt(offscreenSurface.dc, 0, 0, frameWidth, frameHeight, BLACKNESS);
  Ellipse(offscreenSurface.dc, 550, 100, 950, 500);
  auto draw = [](std::int16_t x, std::int16_t y, const SpriteImage& entry) {
    BlitTransparent(&offscreenSurface.info.header, offscreenSurface.bits, x, y, DibPixels(entry.dib), entry.dib,
                    KeyColour);
  };
  // Where figures overlap, the later one wins: witches lie at the back, pumpkins over them,
  // lanterns in front. Another order would change the bytes at each overlap.
  for (int j = 0; j < witchCount; ++j) draw(witches[j].x, witches[j].y, witchImages[0]);
  for (int i = 0; i < pumpkinCount; ++i) draw(pumpkins[i].x, pumpkins[i].y, pumpkinImages[pumpkins[i].image]);
  for (int i = 0; i < lanternCount; ++i) draw(lanterns[i].x, lanterns[i].y, lanternImages[lanterns[i].image]);
  return SurfaceCopy();
}

// Leaves out 0 and 255, the bytes of the cleared sky and the moon, so what remains can only come
// from figures. Figure pixels that happen to hold either value are missed, which makes this a
// lower bound.
std::size_t DrawnBytes(const std::vector<std::uint8_t>& frame) {
  std::size_t drawn = 0;
  for (std::uint8_t byte : frame) drawn += byte != 0 && byte != 255;
  return drawn;
}

class Compose : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::LoadTablesOnce();
    saved = saverSettings;
    platform::gdi::ResetPaletteDeviceForTesting();
    platform::SetCalendarClockForTesting(1766400000);
  }
  void TearDown() override {
    // Also runs after a fatal assertion has ended a test early, so a surface made by Build does
    // not outlive its test. Releasing one that the test has already released must therefore stay
    // harmless.
    ReleaseOffscreenSurface();
    saverSettings = saved;
    scene_test::ResetScene();
    platform::wing::SetRecommendationForTesting(Recommendation::TopDown);
    platform::gdi::ResetPaletteDeviceForTesting();
  }
  // Prepares everything ComposeFrame and PresentFrame work on, for one size and one set of
  // settings. The row order is fixed when the surface is created, so a test sets its
  // recommendation before calling this. Tests that build more than once release the surface
  // between builds.
  void Build(std::int16_t width, std::int16_t height, const SaverSettings& settings) {
    scene_test::SetFrame(width, height);
    saverSettings = settings;
    FlushSystemPalette();
    CreateOffscreenSurface(width, height, pumpkinImages[0]);
    // A fatal assertion needs a function returning void, and it leaves only Build, not the test
    // that called it.
    ASSERT_NE(offscreenSurface.bits, nullptr);
    PopulateScene();
    HDC screen = GetDC(0);
    SelectPalette(screen, identityPalette.palette, FALSE);
    RealizePalette(screen);
    ReleaseDC(0, screen);
  }
  SaverSettings saved{};
};

TEST_F(Compose, TheMoonIsDrawnOnlyWhenOneIsWanted) {
  struct Case {
    std::int16_t moon;
    int left, top, right, bottom;  // the box, right and bottom outside; 0s for none
  };
  const Case cases[] = {{0, 0, 0, 0, 0}, {1, 650, 150, 750, 250}, {2, 600, 100, 800, 300}, {3, 550, 100, 950, 500}};
  for (const Case& c : cases) {
    Build(1024, 768, scene_test::Settings(0, 0, 0, c.moon));
    ComposeFrame();
    // The minimums start beyond the frame and the maximums below it, so the first lit pixel sets
    // all four.
    int lit = 0, minX = 10000, minY = 10000, maxX = -1, maxY = -1;
    const int stride = static_cast<int>(DibStride(&offscreenSurface.info.header));
    for (int row = 0; row < 768; ++row) {
      // Turns a row in memory into a screen row. In a bottom-up surface row 0 is the lowest line,
      // so row 0 becomes y = 767 and row 767 becomes y = 0.
      int y = offscreenSurface.orientation < 0 ? row : 767 - row;
      for (int x = 0; x < 1024; ++x) {
        if (offscreenSurface.bits[row * stride + x] == 0) continue;
        ++lit;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    if (c.moon == 0) {
      EXPECT_EQ(lit, 0);
    } else {
      // For moon 3 the box runs from 550 up to but not including 950. The rim takes columns 550
      // and 949, so white spans 551 to 948, which is left + 1 to right - 2.
      EXPECT_EQ(minX, c.left + 1) << "the rim is black; white starts one pixel in";
      EXPECT_EQ(maxX, c.right - 2) << c.moon;
      EXPECT_EQ(minY, c.top + 1) << c.moon;
      EXPECT_EQ(maxY, c.bottom - 2) << c.moon;
      int centreX = (c.left + c.right) / 2, centreY = (c.top + c.bottom) / 2;
      // The centre needs the same flip as the scan: for moon 3, y = 300 is row 300 top-down and
      // row 467 bottom-up.
      EXPECT_EQ(offscreenSurface.bits[(offscreenSurface.orientation < 0 ? centreY : 767 - centreY) * stride + centreX],
                255);
    }
    ReleaseOffscreenSurface();
  }
}

TEST_F(Compose, FiguresDrawnThroughRunsAreTheBytesOfBlitTransparent) {
  for (Recommendation recommendation : {Recommendation::TopDown, Recommendation::BottomUp}) {
    platform::wing::SetRecommendationForTesting(recommendation);
    Build(1024, 768, scene_test::Settings(200, 200, 20, 3));
    for (int tick = 0; tick < 300; ++tick) ComposeFrame();
    std::vector<std::uint8_t> composed = SurfaceCopy();
    std::vector<std::uint8_t> reference = ReferenceFrame(200, 200, 20);
    // Without this check two frames holding no figures at all would compare equal and prove
    // nothing.
    EXPECT_GT(DrawnBytes(composed), 10000u) << "figures should be on screen by now";
    EXPECT_EQ(composed, reference);
    ReleaseOffscreenSurface();
  }
}

TEST_F(Compose, FiguresFromReplacementFilesAreTheBytesOfBlitTransparent) {
  struct Size {
    std::int32_t width, height;
  };
  // Odd widths (padded rows), tiny and wide images, and the built-in size.
  const Size sizes[] = {{1, 1},     {3, 2},    {17, 9},   {37, 23}, {64, 80},
                        {100, 100}, {129, 33}, {250, 41}, {16, 16}, {31, 120}};
  std::vector<std::string> names{"witch"};
  auto numbered = [](char letter, int i) {
    char name[8];
    std::snprintf(name, sizeof name, "%c%d", letter, i);
    return std::string(name);
  };
  for (int i = 0; i < kPumpkinImageCount; ++i) names.push_back(numbered('p', i));
  for (int i = 0; i < kLanternImageCount; ++i) names.push_back(numbered('j', i));
  {
    // The enclosing block ends the scratch directory's life before the tables are loaded again
    // below, so that load no longer finds the replacement files.
    sprite_test::ScratchDirectory scratch;
    std::mt19937 random(31);
    std::uniform_int_distribution<int> length(1, 70), value(0, 254);
    for (std::size_t n = 0; n < names.size(); ++n) {
      sprite_test::BitmapSpec spec;
      spec.width = sizes[n % std::size(sizes)].width;
      spec.height = sizes[n % std::size(sizes)].height;
      std::string bytes = sprite_test::MakeBitmap(spec);
      // The pixel rows end the file: alternating key and opaque runs,
      // padding bytes included (the blit must never take them).
      const std::size_t pixelBytes = sprite_test::RowBytes(spec.width, 8) * std::size_t(spec.height);
      bool opaque = false;
      // The outer loop never advances k itself; the inner one does, and each run is at least 1
      // long, so the fill always ends. Run lengths of 5 and 3 give key bytes at 0 to 4 and opaque
      // ones at 5 to 7. Runs cross row ends freely.
      for (std::size_t k = bytes.size() - pixelBytes; k < bytes.size(); opaque = !opaque) {
        for (int run = length(random); run > 0 && k < bytes.size(); --run, ++k) {
          bytes[k] = opaque ? char(value(random)) : char(KeyColour);
        }
      }
      scratch.Write(names[n], bytes);
    }
    LoadSpriteTables();
    // Shows that the files were really taken up: the witch is name 0 and gets the 1 x 1 size, and
    // the last lantern is the last name, its size found by wrapping round the list.
    ASSERT_EQ(witchImages[0].width, 1);
    ASSERT_EQ(lanternImages[kLanternImageCount - 1].width, sizes[(names.size() - 1) % std::size(sizes)].width);
    for (Recommendation recommendation : {Recommendation::TopDown, Recommendation::BottomUp}) {
      platform::wing::SetRecommendationForTesting(recommendation);
      Build(1024, 768, scene_test::Settings(200, 200, 20, 3));
      for (int tick = 0; tick < 300; ++tick) ComposeFrame();
      std::vector<std::uint8_t> composed = SurfaceCopy();
      EXPECT_GT(DrawnBytes(composed), 10000u) << "figures should be on screen by now";
      EXPECT_EQ(composed, ReferenceFrame(200, 200, 20));
      ReleaseOffscreenSurface();
    }
  }
  // The built-in images again, for the tests that follow.
  LoadSpriteTables();
  ASSERT_EQ(witchImages[0].width, 100);
}

TEST_F(Compose, BothRowOrdersLookTheSameOnScreen) {
  std::vector<std::uint32_t> shown[2];
  int n = 0;
  for (Recommendation recommendation : {Recommendation::TopDown, Recommendation::BottomUp}) {
    platform::wing::SetRecommendationForTesting(recommendation);
    Build(800, 600, scene_test::Settings(50, 50, 5, 2));
    for (int tick = 0; tick < 200; ++tick) ComposeFrame();
    shown[n++] = Shown();
    ReleaseOffscreenSurface();
  }
  // Equality also requires both builds to place and move the figures identically, not just to flip
  // the rows correctly.
  EXPECT_EQ(shown[0], shown[1]);
  // And it is a picture: black sky, the white moon and orange figures.
  std::size_t black = 0, white = 0, other = 0;
  // The nested conditional yields one of the three counters itself, and the increment applies to
  // that one. Moon 2 is a disc 200 pixels across, about 31400 pixels, so the bound of 20000 for
  // white leaves room for figures in front of it.
  for (std::uint32_t pixel : shown[0]) (pixel == 0 ? black : pixel == 0xFFFFFF ? white : other)++;
  EXPECT_GT(black, 100000u);
  EXPECT_GT(white, 20000u);
  EXPECT_GT(other, 5000u);
}

TEST_F(Compose, WithoutASurfaceFiguresMoveButNothingIsDrawn) {
  platform::wing::SetRecommendationForTesting(Recommendation::TopDown);
  // Repeats the steps by hand because Build asserts that the surface has bits.
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(5, 5, 1, 3);
  CreateOffscreenSurface(20000, 768, pumpkinImages[0]);  // too large: no bits
  ASSERT_EQ(offscreenSurface.bits, nullptr);
  PopulateScene();
  std::int16_t x = lanterns[0].x;
  ComposeFrame();
  // Holds as long as the first tick is not a bounce, since a bounce tick makes no sideways move,
  // and does not carry the lantern past the right edge.
  EXPECT_EQ(lanterns[0].x, x + lanterns[0].dx);
  std::uint32_t pixel = 0x123456;
  platform::gdi::PixelTarget target{&pixel, 1, 1, 1};
  HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 1, 1}, 0);
  // PresentFrame still returns 1 with nothing to show; the odd pixel value proves that the target
  // was left alone.
  EXPECT_EQ(PresentFrame(dc), 1);
  EXPECT_EQ(pixel, 0x123456u);
  platform::gdi::ReleaseTargetDC(dc);
}

TEST_F(Compose, ATickAllocatesNothing) {
  Build(1920, 1080, scene_test::Settings(1000, 1000, 100, 3));
  std::vector<std::uint32_t> pixels(1920u * 1080u);
  platform::gdi::PixelTarget target{pixels.data(), 1920, 1920, 1080};
  HDC window = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 1920, 1080}, 0);
  // One round before counting starts, so that anything set up on first use is not charged to the
  // ticks.
  AdvanceFrame(0);
  ComposeFrame();
  // The counter itself counts.  The pointer goes through a volatile so that
  // an optimised build cannot leave out an allocation nobody looks at.
  allocation_counter::Start();
  int* volatile kept = new int(1);
  delete kept;
  // Stop runs while the macro's arguments are evaluated, so counting is already off if the
  // assertion allocates for a message. Only operator new counts, not delete, hence exactly 1.
  ASSERT_EQ(allocation_counter::Stop(), 1u);
  // Start sets the count back to 0, so the probe above does not carry over into the ticks.
  allocation_counter::Start();
  for (int tick = 0; tick < 20; ++tick) {
    AdvanceFrame(0);
    SelectPalette(window, identityPalette.palette, FALSE);
    RealizePalette(window);
    PresentFrame(window);
  }
  EXPECT_EQ(allocation_counter::Stop(), 0u);
  platform::gdi::ReleaseTargetDC(window);
}

}  // namespace
