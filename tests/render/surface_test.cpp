// The off-screen surface and identity palette: the header for each
// recommendation, the colour tables, the system palette they land in, and
// the failures that leave no surface to draw on.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/palette_device.h"
#include "platform/user/user.h"
#include "platform/wing/wing_testing.h"
#include "render/offscreen_surface.h"
#include "render/sprite_image.h"
#include "scene/population.h"
#include "scene/scene_model.h"

namespace {

using platform::wing::Recommendation;

// Checks the drawing surface and palette that CreateOffscreenSurface builds from a size and a
// sprite's colours. The results land in the globals offscreenSurface and identityPalette, which
// the tests read directly and compare with the sprite table and the simulated system palette. The
// sprite tables are loaded once for the whole suite, so a test that changes pumpkinImages must put
// it back. The palette device is reset around each test, and TearDown releases the surface and
// restores the top-down recommendation, even when a test stops early.
class Surface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadSpriteTables(); }
  void SetUp() override { platform::gdi::ResetPaletteDeviceForTesting(); }
  void TearDown() override {
    ReleaseOffscreenSurface();
    platform::wing::SetRecommendationForTesting(Recommendation::TopDown);
    platform::gdi::ResetPaletteDeviceForTesting();
  }
};

TEST_F(Surface, HeaderForEachRecommendation) {
  struct Case {
    Recommendation recommendation;
    std::int32_t orientation;
  };
  // Fail leads to the same orientation as BottomUp; only TopDown gives -1.
  const Case cases[] = {{Recommendation::Fail, 1}, {Recommendation::TopDown, -1}, {Recommendation::BottomUp, 1}};
  for (const Case& c : cases) {
    platform::wing::SetRecommendationForTesting(c.recommendation);
    CreateOffscreenSurface(640, 480, pumpkinImages[0]);
    const BITMAPINFOHEADER& header = offscreenSurface.info.header;
    EXPECT_EQ(offscreenSurface.orientation, c.orientation);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 640);
    // A negative height marks a DIB whose first row is the top one, so the top-down case expects
    // -480.
    EXPECT_EQ(header.biHeight, 480 * c.orientation);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biCompression, BI_RGB);
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, 0);
    EXPECT_EQ(header.biYPelsPerMeter, 0);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);
    ASSERT_NE(offscreenSurface.bits, nullptr);
    ASSERT_NE(offscreenSurface.dc, 0);
    EXPECT_NE(offscreenSurface.previousBitmap, 0);
    EXPECT_NE(identityPalette.palette, 0);
    // A new surface must start out all zero. 640 is a multiple of 4, so rows have no padding and
    // the buffer is exactly 640 x 480 bytes.
    for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(offscreenSurface.bits[i], 0) << i;
    // The globals hold one surface, so it is given back before the next recommendation builds
    // another.
    ReleaseOffscreenSurface();
  }
}

TEST_F(Surface, ColourTablesHoldTheStaticColoursAndTheColoursOfP0) {
  CreateOffscreenSurface(320, 200, pumpkinImages[0]);
  int count = 0;
  const RGBQUAD* p0 = SpriteColourTable(pumpkinImages[0], count);
  ASSERT_NE(p0, nullptr);
  ASSERT_EQ(count, 256);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& entry = identityPalette.logPalette.palPalEntry[i];
    const RGBQUAD& quad = offscreenSurface.info.colours[i];
    EXPECT_EQ(quad.rgbReserved, 0) << i;
    EXPECT_EQ(quad.rgbRed, entry.peRed) << i;
    EXPECT_EQ(quad.rgbGreen, entry.peGreen) << i;
    EXPECT_EQ(quad.rgbBlue, entry.peBlue) << i;
    // Indices 10 to 245 are the 236 entries taken from p0. The 10 at each end are the static
    // system colours, which must match the system palette for the indices to line up.
    if (i >= 10 && i <= 245) {
      EXPECT_EQ(entry.peFlags, 0x04) << i;
      EXPECT_EQ(quad.rgbRed, p0[i].rgbRed) << i;
      EXPECT_EQ(quad.rgbGreen, p0[i].rgbGreen) << i;
      EXPECT_EQ(quad.rgbBlue, p0[i].rgbBlue) << i;
    } else {
      EXPECT_EQ(entry.peFlags, 0) << i;
      // Packs the entry as 0xRRGGBB, the form SystemPaletteColour returns: red 255 alone becomes
      // 0xFF0000.
      std::uint32_t colour = static_cast<std::uint32_t>(entry.peRed) << 16 | entry.peGreen << 8 | entry.peBlue;
      EXPECT_EQ(colour, platform::gdi::SystemPaletteColour(i)) << i;
    }
  }
  EXPECT_EQ(identityPalette.logPalette.palVersion, 0x300);
  EXPECT_EQ(identityPalette.logPalette.palNumEntries, 256);
  EXPECT_EQ(offscreenSurface.info.colours[0].rgbRed, 0);
  EXPECT_EQ(offscreenSurface.info.colours[255].rgbGreen, 255);
}

TEST_F(Surface, AfterTheFlushTheIdentityPaletteIsTheSystemPalette) {
  FlushSystemPalette();
  // The flush must leave the middle entries black; otherwise colours left from earlier could make
  // the comparison below succeed by accident.
  for (int i = 10; i <= 245; ++i) EXPECT_EQ(platform::gdi::SystemPaletteColour(i), 0u) << i;
  CreateOffscreenSurface(320, 200, pumpkinImages[0]);
  HDC screen = GetDC(0);
  SelectPalette(screen, identityPalette.palette, FALSE);
  // The first realization has entries to change, so its count is above 0. The second, below, finds
  // them all in place and returns 0.
  EXPECT_GT(RealizePalette(screen), 0);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& entry = identityPalette.logPalette.palPalEntry[i];
    std::uint32_t colour = static_cast<std::uint32_t>(entry.peRed) << 16 | entry.peGreen << 8 | entry.peBlue;
    EXPECT_EQ(platform::gdi::SystemPaletteColour(i), colour) << i;
  }
  EXPECT_EQ(RealizePalette(screen), 0);
  // Selects the stock palette back in before the DC goes, so that the identity palette is no
  // longer in use when TearDown deletes it.
  SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  ReleaseDC(0, screen);
}

TEST_F(Surface, ReleaseGivesEverythingBackAndDoesNothingTheSecondTime) {
  CreateOffscreenSurface(64, 64, pumpkinImages[0]);
  // The handles are copied first, because the release clears the globals and the lookups below
  // need the old values.
  HDC dc = offscreenSurface.dc;
  HPALETTE palette = identityPalette.palette;
  ASSERT_NE(platform::gdi::LookupDC(dc), nullptr);
  // The bitmap is reachable only through the DC, so it has to be fetched while the DC still
  // exists.
  HGDIOBJ bitmap = platform::gdi::LookupDC(dc)->bitmap;
  ReleaseOffscreenSurface();
  EXPECT_EQ(platform::gdi::LookupDC(dc), nullptr);
  EXPECT_EQ(platform::gdi::KindOf(palette), platform::gdi::ObjectKind::None);
  EXPECT_EQ(platform::gdi::KindOf(bitmap), platform::gdi::ObjectKind::None);
  EXPECT_EQ(offscreenSurface.dc, 0);
  EXPECT_EQ(offscreenSurface.bits, nullptr);
  EXPECT_EQ(offscreenSurface.orientation, 1);
  EXPECT_EQ(identityPalette.palette, 0);
  // Callers may release twice: TearDown does so after any test that has already released its
  // surface.
  ReleaseOffscreenSurface();
  EXPECT_EQ(offscreenSurface.dc, 0);
  EXPECT_EQ(identityPalette.palette, 0);
}

TEST_F(Surface, ASurfaceThatCannotBeMadeLeavesNoBits) {
  // Too wide to allocate and no width at all: no bitmap, so nothing to draw on.
  const std::int16_t widths[] = {20000, 0, -5};
  for (std::int16_t width : widths) {
    CreateOffscreenSurface(width, 100, pumpkinImages[0]);
    EXPECT_EQ(offscreenSurface.bits, nullptr) << width;
    // Releasing must also work when creation got no bitmap, and it clears the state before the
    // next width.
    ReleaseOffscreenSurface();
  }
}

TEST_F(Surface, AMissingOrShortP0TableIsNeverReadPastItsEnd) {
  SpriteImage saved = pumpkinImages[0];
  // A copy of p0 whose header says it has only 16 colours.
  std::size_t size = 40 + 1024 + 10000;
  // Works on a copy, so the shared sprite keeps its header. The copy still holds all 256 colours,
  // so reading beyond entry 15 would bring in p0's real colours where the test expects zeros.
  std::vector<std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(saved.dib),
                                  reinterpret_cast<const std::uint8_t*>(saved.dib) + size);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
  header->biClrUsed = 16;
  pumpkinImages[0] = SpriteImage{header, 100, 100};
  CreateOffscreenSurface(32, 32, pumpkinImages[0]);
  for (int i = 16; i <= 245; ++i) {
    const PALETTEENTRY& entry = identityPalette.logPalette.palPalEntry[i];
    EXPECT_EQ(entry.peRed | entry.peGreen | entry.peBlue, 0) << i;
    // Entries without a source colour are black but keep the flag of the picture range.
    EXPECT_EQ(entry.peFlags, 0x04) << i;
  }
  ReleaseOffscreenSurface();
  // With no image at all the surface must still be made, with the middle colours black.
  pumpkinImages[0] = SpriteImage{nullptr, 0, 0};
  CreateOffscreenSurface(32, 32, pumpkinImages[0]);
  EXPECT_NE(offscreenSurface.bits, nullptr);
  for (int i = 10; i <= 245; ++i) EXPECT_EQ(offscreenSurface.info.colours[i].rgbRed, 0) << i;
  ReleaseOffscreenSurface();
  // Restores the shared table entry, since the suite loads the tables only once; the block it
  // pointed to ends with this test.
  pumpkinImages[0] = saved;
}

}  // namespace
