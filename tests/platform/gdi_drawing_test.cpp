// PatBlt, Ellipse, Rectangle, lines, pixels, BitBlt and the rectangle fills
// on both kinds of target, with clipping at any 16-bit coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gdi_test_support.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/user/user.h"

namespace {

using gdi_test::DibCanvas;
using gdi_test::RgbCanvas;

TEST(GdiDrawing, PatBltRasterOperationsOnBothTargets) {
  struct Case {
    DWORD rop;
    std::uint32_t rgbBefore, rgbAfter;
    std::uint8_t indexBefore, indexAfter;
  };
  // The brush is a solid (200, 0, 0): on the DIB's red ramp that is index 200.
  const Case cases[] = {
      {BLACKNESS, 0x123456, 0x000000, 77, 0},
      {WHITENESS, 0x123456, 0xFFFFFF, 77, 255},
      {DSTINVERT, 0x123456, 0xEDCBA9, 77, 178},
      {PATCOPY, 0x123456, 0xC80000, 77, 200},
  };
  for (const Case& c : cases) {
    RgbCanvas rgb(6, 5, c.rgbBefore);
    DibCanvas dib(6, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) dib.At(x, y) = c.indexBefore;
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
    SelectObject(rgb.dc, brush);
    SelectObject(dib.dc, brush);
    EXPECT_EQ(PatBlt(rgb.dc, 1, 1, 3, 2, c.rop), TRUE);
    EXPECT_EQ(PatBlt(dib.dc, 1, 1, 3, 2, c.rop), TRUE);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
        EXPECT_EQ(rgb.At(x, y), inside ? c.rgbAfter : c.rgbBefore) << std::hex << c.rop << " " << x << "," << y;
        EXPECT_EQ(dib.At(x, y), inside ? c.indexAfter : c.indexBefore) << std::hex << c.rop << " " << x << "," << y;
      }
    }
    SelectObject(rgb.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dib.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
  RgbCanvas rgb(2, 2);
  EXPECT_EQ(PatBlt(rgb.dc, 0, 0, 2, 2, SRCCOPY), FALSE);
  EXPECT_EQ(PatBlt(0xBEEF, 0, 0, 2, 2, BLACKNESS), FALSE);
}

// Fills of whole rows, with and without padding at the row ends, in both
// row orders: the rows asked for take the index, every other byte of the
// DIB's memory keeps what it held.
TEST(GdiDrawing, WholeRowFillsTouchOnlyTheirRows) {
  struct Case {
    int width;
    int top, rows;  // the rows filled
  };
  const Case cases[] = {{8, 0, 6}, {8, 2, 3}, {8, 5, 1}, {7, 0, 6}, {7, 1, 4}, {8, -3, 20}};
  for (const Case& c : cases) {
    for (bool topDown : {true, false}) {
      DibCanvas dib(c.width, 6, topDown);
      std::vector<std::uint8_t> before(static_cast<std::size_t>(dib.stride) * 6);
      for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i % 200 + 1);
      std::copy(before.begin(), before.end(), dib.bits);
      EXPECT_EQ(PatBlt(dib.dc, 0, c.top, c.width, c.rows, WHITENESS), TRUE);
      for (int y = 0; y < 6; ++y) {
        const bool filled = y >= c.top && y < c.top + c.rows;
        for (int x = 0; x < dib.stride; ++x) {
          const std::size_t at = static_cast<std::size_t>(topDown ? y : 5 - y) * dib.stride + x;
          const bool inside = filled && x < c.width;
          EXPECT_EQ(dib.bits[at], inside ? 255 : before[at]) << c.width << " " << topDown << " " << x << "," << y;
        }
      }
    }
  }
}

// Drawing through a handle that is no context, or a context that has gone,
// draws nothing and says so.
TEST(GdiDrawing, ShapesLinesAndPatternsThroughAHandleThatIsNoContextFail) {
  std::vector<std::uint32_t> buffer(4 * 4, 0xABCDEF);
  platform::gdi::PixelTarget target{buffer.data(), 4, 4, 4};
  HDC gone = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 4, 4}, 0);
  platform::gdi::ReleaseTargetDC(gone);
  for (HDC dc : {HDC{0xBEEF}, gone}) {
    EXPECT_EQ(Ellipse(dc, 0, 0, 4, 4), FALSE) << dc;
    EXPECT_EQ(Rectangle(dc, 0, 0, 4, 4), FALSE) << dc;
    EXPECT_EQ(LineTo(dc, 3, 3), FALSE) << dc;
    EXPECT_EQ(PatBlt(dc, 0, 0, 4, 4, PATCOPY), FALSE) << dc;
  }
  for (std::uint32_t pixel : buffer) EXPECT_EQ(pixel, 0xABCDEFu);
}

TEST(GdiDrawing, DrawingAtExtremeCoordinatesStaysOnTheTarget) {
  const std::int16_t extremes[][4] = {{-32768, -32768, 32767, 32767}, {32767, 32767, -32768, -32768},
                                      {-5, -5, 3, 3},                  {30000, 2, 32767, 4},
                                      {-32768, 1, -32000, 3},          {2, -32768, 4, 32767}};
  for (const auto& e : extremes) {
    // Guard pixels around the target in the same buffer must never change.
    std::vector<std::uint32_t> buffer(12 * 12, 0xABCDEF);
    platform::gdi::PixelTarget target{buffer.data() + 3 * 12 + 3, 12, 6, 6};
    HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 6, 6}, 0);
    PatBlt(dc, e[0], e[1], static_cast<std::int16_t>(e[2] - e[0]), static_cast<std::int16_t>(e[3] - e[1]), BLACKNESS);
    Ellipse(dc, e[0], e[1], e[2], e[3]);
    Rectangle(dc, e[0], e[1], e[2], e[3]);
    MoveTo(dc, e[0], e[1]);
    LineTo(dc, e[2], e[3]);
    SetPixel(dc, e[0], e[1], RGB(1, 1, 1));
    RECT rect{e[0], e[1], e[2], e[3]};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawFocusRect(dc, &rect);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        bool onTarget = x >= 3 && x < 9 && y >= 3 && y < 9;
        if (!onTarget) {
          EXPECT_EQ(buffer[y * 12 + x], 0xABCDEFu) << x << "," << y;
        }
      }
    }
    platform::gdi::ReleaseTargetDC(dc);
  }
}

// A 10 x 6 box: the figure covers columns 0-9 and rows 0-5, never 10 or 6.
TEST(GdiDrawing, EllipseLeavesTheRightAndBottomEdgesOutsideAndHasABlackRim) {
  RgbCanvas rgb(14, 10, 0x123456);
  ASSERT_EQ(Ellipse(rgb.dc, 0, 0, 10, 6), TRUE);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(rgb.At(10, y), 0x123456u) << y;
  for (int x = 0; x < 14; ++x) EXPECT_EQ(rgb.At(x, 6), 0x123456u) << x;
  // Left and top edges are reached; the middle is white, the rim black.
  EXPECT_EQ(rgb.At(0, 3), 0x000000u);
  EXPECT_EQ(rgb.At(9, 3), 0x000000u);
  EXPECT_EQ(rgb.At(5, 0), 0x000000u);
  EXPECT_EQ(rgb.At(5, 5), 0x000000u);
  EXPECT_EQ(rgb.At(5, 3), 0xFFFFFFu);
  EXPECT_EQ(rgb.At(0, 0), 0x123456u);  // the corners lie outside the figure
  EXPECT_EQ(rgb.At(9, 5), 0x123456u);
}

TEST(GdiDrawing, TheMoonOnAnIdentityDibIsWhite255WithABlackRim0) {
  DibCanvas dib(1024, 768, false);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) dib.At(x, y) = 7;
  ASSERT_EQ(Ellipse(dib.dc, 550, 100, 950, 500), TRUE);
  EXPECT_EQ(dib.At(750, 300), 255);
  EXPECT_EQ(dib.At(550, 300), 0);  // left edge of the box is on the rim
  EXPECT_EQ(dib.At(949, 300), 0);
  EXPECT_EQ(dib.At(950, 300), 7);  // right edge of the box lies outside
  EXPECT_EQ(dib.At(750, 100), 0);
  EXPECT_EQ(dib.At(750, 499), 0);
  EXPECT_EQ(dib.At(750, 500), 7);
  EXPECT_EQ(dib.At(560, 110), 7);  // inside the box, outside the disc
  // Every row of the disc is one run: rim, white, rim.
  int whiteRows = 0;
  for (int y = 100; y < 500; ++y) {
    int first = -1, last = -1;
    for (int x = 550; x < 950; ++x) {
      if (dib.At(x, y) != 7) {
        if (first < 0) first = x;
        last = x;
      }
    }
    ASSERT_GE(first, 0) << y;
    EXPECT_EQ(dib.At(first, y), 0) << y;
    EXPECT_EQ(dib.At(last, y), 0) << y;
    EXPECT_EQ(first + last, 550 + 949) << "row " << y << " is not symmetric";
    for (int x = first; x <= last; ++x) ASSERT_NE(dib.At(x, y), 7) << x << "," << y;
    if (dib.At(750, y) == 255) ++whiteRows;
  }
  EXPECT_EQ(whiteRows, 398);
}

TEST(GdiDrawing, NullPenAndNullBrushLeaveOutTheirPart) {
  RgbCanvas rgb(12, 12, 0x123456);
  SelectObject(rgb.dc, GetStockObject(NULL_PEN));
  Ellipse(rgb.dc, 0, 0, 12, 12);
  EXPECT_EQ(rgb.At(0, 6), 0xFFFFFFu);
  RgbCanvas hollow(12, 12, 0x123456);
  SelectObject(hollow.dc, GetStockObject(NULL_BRUSH));
  Ellipse(hollow.dc, 0, 0, 12, 12);
  EXPECT_EQ(hollow.At(0, 6), 0x000000u);
  EXPECT_EQ(hollow.At(6, 6), 0x123456u);
}

TEST(GdiDrawing, RectangleFillsInsideAndOutlinesTheBoxWithoutItsRightAndBottomEdges) {
  RgbCanvas rgb(8, 8, 0x123456);
  Rectangle(rgb.dc, 1, 1, 6, 5);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::uint32_t expected = 0x123456;
      if (x >= 1 && x < 6 && y >= 1 && y < 5) expected = (x == 1 || x == 5 || y == 1 || y == 4) ? 0 : 0xFFFFFF;
      EXPECT_EQ(rgb.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(GdiDrawing, LineToCoversItsStartButNotItsEnd) {
  RgbCanvas rgb(8, 8, 0x123456);
  EXPECT_EQ(MoveTo(rgb.dc, 1, 2), static_cast<DWORD>(MAKELONG(0, 0)));
  LineTo(rgb.dc, 5, 2);
  EXPECT_EQ(MoveTo(rgb.dc, 5, 2), static_cast<DWORD>(MAKELONG(5, 2)));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(rgb.At(x, 2), (x >= 1 && x < 5) ? 0u : 0x123456u) << x;
  LineTo(rgb.dc, 5, 6);
  for (int y = 2; y < 8; ++y) EXPECT_EQ(rgb.At(5, y), (y >= 2 && y < 6) ? 0u : 0x123456u) << y;
  // A diagonal steps one pixel in each direction per pixel.
  MoveTo(rgb.dc, 0, 0);
  LineTo(rgb.dc, 3, 3);
  EXPECT_EQ(rgb.At(1, 1), 0u);
  EXPECT_EQ(rgb.At(2, 2), 0u);
  EXPECT_EQ(rgb.At(1, 0), 0x123456u);
}

TEST(GdiDrawing, SetPixelAndGetPixelOnBothTargetsAndOutside) {
  RgbCanvas rgb(4, 4, 0);
  EXPECT_EQ(SetPixel(rgb.dc, 2, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(rgb.At(2, 1), 0x0A141Eu);
  EXPECT_EQ(GetPixel(rgb.dc, 2, 1), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(rgb.dc, 4, 0), 0xFFFFFFFFu);
  EXPECT_EQ(SetPixel(rgb.dc, -1, 0, RGB(1, 1, 1)), 0xFFFFFFFFu);
  DibCanvas dib(4, 4, false);
  // The nearest entry of the DIB's table: (100, 0, 0) is index 100 of the ramp.
  EXPECT_EQ(SetPixel(dib.dc, 3, 0, RGB(100, 0, 0)), RGB(100, 0, 0));
  EXPECT_EQ(dib.At(3, 0), 100);
  EXPECT_EQ(SetPixel(dib.dc, 0, 3, RGB(250, 250, 250)), RGB(255, 255, 255));
  EXPECT_EQ(dib.At(0, 3), 255);
  EXPECT_EQ(GetPixel(dib.dc, 0, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dib.dc, 0, 4), 0xFFFFFFFFu);
}

// Text on a DIB takes, for each colour, the index every other drawing call
// gives it: the static places first, even when the middle of the table
// repeats the colour.
TEST(GdiDrawing, TextOnADibTakesTheIndicesTheOtherCallsGiveItsColours) {
  DibCanvas dib(40, 20);
  auto* bitmap = static_cast<platform::gdi::DibBitmap*>(PayloadOf(dib.bitmap, platform::gdi::ObjectKind::Bitmap));
  ASSERT_NE(bitmap, nullptr);
  bitmap->colours[100] = RGBQUAD{255, 255, 255, 0};
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) dib.At(x, y) = 7;
  ASSERT_EQ(SetPixel(dib.dc, 39, 19, RGB(255, 255, 255)), RGB(255, 255, 255));
  const std::uint8_t white = dib.At(39, 19);
  EXPECT_EQ(white, 255);
  SetTextColor(dib.dc, RGB(255, 255, 255));
  SetBkColor(dib.dc, RGB(200, 0, 0));
  ASSERT_EQ(TextOut(dib.dc, 1, 1, "W", 1), TRUE);
  int textPixels = 0;
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 39; ++x) {
      const std::uint8_t index = dib.At(x, y);
      EXPECT_TRUE(index == 7 || index == 200 || index == white) << x << "," << y << ": " << int(index);
      textPixels += index == white ? 1 : 0;
    }
  }
  EXPECT_GT(textPixels, 0);
  EXPECT_EQ(dib.At(1, 1), 200);  // the opaque cell starts at the text's corner
}

TEST(GdiDrawing, OriginAndClipBoxOfAWindowContext) {
  // Logical (0, 0) at target (2, 1); only target columns 2-5 and rows 1-3 drawable.
  std::vector<std::uint32_t> buffer(8 * 6, 0x111111);
  platform::gdi::PixelTarget target{buffer.data(), 8, 8, 6};
  HDC dc = platform::gdi::CreateTargetDC(target, 2, 1, platform::gdi::ClipBox{2, 1, 6, 4}, 0);
  PatBlt(dc, -10, -10, 100, 100, WHITENESS);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(buffer[y * 8 + x], (x >= 2 && x < 6 && y >= 1 && y < 4) ? 0xFFFFFFu : 0x111111u) << x << "," << y;
  SetPixel(dc, 0, 0, RGB(0, 0, 0));
  EXPECT_EQ(buffer[1 * 8 + 2], 0u);
  platform::gdi::ReleaseTargetDC(dc);
}

TEST(GdiDrawing, BitBltCopiesBetweenTargetsAndClips) {
  RgbCanvas source(4, 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.pixels[y * 4 + x] = static_cast<std::uint32_t>(y * 16 + x);
  RgbCanvas destination(4, 4, 0xFFFFFF);
  EXPECT_EQ(BitBlt(destination.dc, 1, 2, 10, 10, source.dc, 0, 1, SRCCOPY), TRUE);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      std::uint32_t expected = (x >= 1 && y >= 2) ? static_cast<std::uint32_t>((y - 1) * 16 + (x - 1)) : 0xFFFFFF;
      EXPECT_EQ(destination.At(x, y), expected) << x << "," << y;
    }
  }
  // An 8-bit source shows each index as its colour-table entry.
  DibCanvas dib(2, 2, false);
  dib.At(0, 0) = 255;
  dib.At(1, 0) = 40;
  RgbCanvas shown(2, 2, 0);
  BitBlt(shown.dc, 0, 0, 2, 2, dib.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(shown.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(shown.At(1, 0), 0x280000u);
  EXPECT_EQ(BitBlt(shown.dc, 0, 0, 2, 2, dib.dc, 0, 0, 0x00EE0086), FALSE);
}

TEST(GdiDrawing, FillRectFrameRectAndFocusRect) {
  RgbCanvas rgb(6, 6, 0x123456);
  RECT rect{1, 1, 5, 4};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(FillRect(rgb.dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(FrameRect(rgb.dc, &rect, black), 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      std::uint32_t expected = 0x123456;
      if (x >= 1 && x < 5 && y >= 1 && y < 4) expected = (x == 1 || x == 4 || y == 1 || y == 3) ? 0 : 0xFFFFFF;
      EXPECT_EQ(rgb.At(x, y), expected) << x << "," << y;
    }
  }
  // A system colour index plus one is not a brush here, whatever objects exist.
  std::vector<HBRUSH> many;
  for (int i = 0; i < 40; ++i) many.push_back(CreateSolidBrush(RGB(9, 9, 9)));
  for (HBRUSH colourIndex = 1; colourIndex <= 32; ++colourIndex) {
    EXPECT_EQ(FillRect(rgb.dc, &rect, colourIndex), 0) << colourIndex;
  }
  for (HBRUSH brush : many) DeleteObject(brush);
  // The focus frame inverts every other pixel; twice takes it away.
  RgbCanvas focus(8, 8, 0x000000);
  RECT box{0, 0, 8, 8};
  DrawFocusRect(focus.dc, &box);
  EXPECT_EQ(focus.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(focus.At(1, 0), 0x000000u);
  EXPECT_EQ(focus.At(2, 7), 0xFFFFFFu);
  EXPECT_EQ(focus.At(3, 3), 0x000000u);
  DrawFocusRect(focus.dc, &box);
  for (std::uint32_t pixel : focus.pixels) EXPECT_EQ(pixel, 0u);
}

// FillRect and FrameRect paint nothing, and say so, without a rectangle, a
// context or a brush; the canvas keeps every pixel.
TEST(GdiDrawing, FillRectAndFrameRectRefuseWhatTheyCannotPaint) {
  RgbCanvas rgb(4, 4, 0x123456);
  RECT rect{0, 0, 4, 4};
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  struct Case {
    const char* what;
    HDC dc;
    const RECT* rect;
    HBRUSH brush;
  };
  const Case cases[] = {{"no rectangle", rgb.dc, nullptr, white},
                        {"no context", 0xBEEF, &rect, white},
                        {"no brush", rgb.dc, &rect, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FillRect(c.dc, c.rect, c.brush), 0) << c.what;
    EXPECT_EQ(FrameRect(c.dc, c.rect, c.brush), 0) << c.what;
  }
  for (std::uint32_t pixel : rgb.pixels) EXPECT_EQ(pixel, 0x123456u);
}

}  // namespace
