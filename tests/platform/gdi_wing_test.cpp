// The WinG surface: recommendation, bitmap creation and the copy to a
// window through the current system palette.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_test_support.h"
#include "platform/gdi/palette_device.h"
#include "platform/wing/wing_testing.h"

namespace {

using platform::wing::Recommendation;

// Checks each call by its return value, by the header fields it fills and by pixels read back.
// DibCanvas supplies an 8-bit source already selected into a WinG context, RgbCanvas a 32-bit
// destination, and both release their handles when they leave scope. The recommendation switch and
// the palette device are set through free functions and outlive a test, so a test that depends on
// one sets it before the call.
TEST(GdiWing, RecommendationFollowsTheTestSwitch) {
  struct Case {
    Recommendation recommendation;
    BOOL result;
    LONG height;
  };
  const Case cases[] = {{Recommendation::TopDown, TRUE, -1}, {Recommendation::BottomUp, TRUE, 1},
                        {Recommendation::Fail, FALSE, 1234}};
  for (const Case& c : cases) {
    platform::wing::SetRecommendationForTesting(c.recommendation);
    BITMAPINFO format{};
    // A height no answer uses: on success only the row order comes back, as -1 or 1, while a
    // refusal leaves the 1234 in place.
    format.bmiHeader.biHeight = 1234;
    EXPECT_EQ(WinGRecommendDIBFormat(&format), c.result);
    EXPECT_EQ(format.bmiHeader.biHeight, c.height);
    if (c.result) {
      EXPECT_EQ(format.bmiHeader.biBitCount, 8);
      EXPECT_EQ(format.bmiHeader.biSize, 40u);
      EXPECT_EQ(format.bmiHeader.biCompression, BI_RGB);
    }
  }
  // With the switch on an answer that succeeds, the FALSE below can only come from the null
  // pointer.
  platform::wing::SetRecommendationForTesting(Recommendation::TopDown);
  EXPECT_EQ(WinGRecommendDIBFormat(nullptr), FALSE);
}

TEST(GdiWing, CreateBitmapGivesZeroedRowsRoundedToFourBytes) {
  gdi_test::DibCanvas canvas(7, 3, false);
  ASSERT_NE(canvas.bitmap, 0);
  ASSERT_NE(canvas.bits, nullptr);
  EXPECT_EQ(canvas.stride, 8);
  for (int i = 0; i < 8 * 3; ++i) EXPECT_EQ(canvas.bits[i], 0) << i;
  platform::gdi::IndexedTarget target;
  // The canvas works out its stride by itself, (7 + 3) & ~3 = 8, so the target read back through
  // the context is what shows that the bitmap agrees.
  ASSERT_TRUE(platform::gdi::IndexedTargetOf(*platform::gdi::LookupDC(canvas.dc), target));
  EXPECT_EQ(target.stride, 8);
  EXPECT_EQ(target.height, 3);
  EXPECT_FALSE(target.topDown);
  EXPECT_EQ(target.colours[255].rgbRed, 255);
  // The header leaves biClrUsed at 0, which for 8 bits per pixel means the full table.
  EXPECT_EQ(target.colourCount, 256);
}

TEST(GdiWing, CreateBitmapRefusesWhatItCannotHold) {
  HDC dc = WinGCreateDC();
  struct Case {
    LONG width, height;
    WORD bits;
    DWORD compression;
  };
  // Each row breaks one rule. A negative height is not among them, because it asks for top-down
  // rows.
  const Case cases[] = {{0, 10, 8, BI_RGB}, {-4, 10, 8, BI_RGB}, {10, 0, 8, BI_RGB},
                        {10, 10, 24, BI_RGB}, {10, 10, 8, 1},    {100000, 10, 8, BI_RGB}};
  for (const Case& c : cases) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } info{};
    info.header = BITMAPINFOHEADER{40, c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
    // Starts non-null, so the null afterwards shows that a refusal clears the caller's pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(WinGCreateBitmap(dc, reinterpret_cast<const BITMAPINFO*>(&info), &bits), 0) << c.width;
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(WinGCreateBitmap(dc, nullptr, nullptr), 0);
  DeleteDC(dc);
}

// The copy shows each index as the system palette's colour, not the DIB's
// own table, and puts frame row 0 at the top whatever the row order.
TEST(GdiWing, BitBltShowsIndicesThroughTheSystemPaletteInBothRowOrders) {
  platform::gdi::ResetPaletteDeviceForTesting();
  for (bool topDown : {true, false}) {
    gdi_test::DibCanvas surface(5, 3, topDown);
    // The highest index is 2 * 60 + 4 * 30 = 240, so the cast to a byte loses nothing.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) surface.At(x, y) = static_cast<std::uint8_t>(y * 60 + x * 30);
    gdi_test::RgbCanvas window(5, 3, 0x777777);
    EXPECT_EQ(WinGBitBlt(window.dc, 0, 0, 5, 3, surface.dc, 0, 0), TRUE);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(window.At(x, y), platform::gdi::SystemPaletteColour(y * 60 + x * 30)) << topDown << x << "," << y;
    // Clipped: offset source and destination, larger than either.
    gdi_test::RgbCanvas small(3, 2, 0x777777);
    // From destination (1, 0) and source (2, 1) only 2 x 2 pixels remain. Window pixel (2, 1) then
    // shows surface pixel (3, 2), index 120 + 90.
    EXPECT_EQ(WinGBitBlt(small.dc, 1, 0, 30, 30, surface.dc, 2, 1), TRUE);
    EXPECT_EQ(small.At(0, 0), 0x777777u);
    EXPECT_EQ(small.At(1, 0), platform::gdi::SystemPaletteColour(60 + 60));
    EXPECT_EQ(small.At(2, 1), platform::gdi::SystemPaletteColour(120 + 90));
  }
  // The source here is a 32-bit window context, which has no indices to look up.
  gdi_test::RgbCanvas window(2, 2);
  EXPECT_EQ(WinGBitBlt(window.dc, 0, 0, 2, 2, window.dc, 0, 0), FALSE);
}

// A source that is no context, or a context that has gone, copies nothing
// and says so; the window keeps its pixels.
TEST(GdiWing, BitBltFromAHandleThatIsNoContextFails) {
  gdi_test::RgbCanvas window(2, 2, 0x777777);
  HDC gone = WinGCreateDC();
  DeleteDC(gone);
  for (HDC source : {HDC{0}, HDC{0xBEEF}, gone}) {
    EXPECT_EQ(WinGBitBlt(window.dc, 0, 0, 2, 2, source, 0, 0), FALSE) << source;
  }
  EXPECT_EQ(window.At(1, 1), 0x777777u);
}

}  // namespace
