// The 19 sprite bitmaps and the icon the program carries: their exact
// format, the colour table they share, the box each figure fills and the
// colour indices they are painted with (only those the identity palette
// leaves alone).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/module_resources.h"
#include "platform/user/messages.h"

namespace {

// All four bounds are inclusive positions in a 100 by 100 picture: P5, with columns 28 to 64, is
// 37 columns wide.
struct SpriteBox {
  const char* name;
  int left, right, top, bottom;  // opaque columns and rows, rows from the top
};

// The name is also the resource key, and the box must hold exactly, so a redrawn figure needs its
// row here changed too.
const SpriteBox kSprites[] = {
    {"WITCH", 4, 97, 6, 91}, {"P0", 15, 82, 46, 94},  {"P1", 18, 81, 30, 96}, {"P2", 15, 94, 6, 92},
    {"P3", 19, 89, 24, 92},  {"P4", 5, 95, 15, 92},   {"P5", 28, 64, 59, 95}, {"P6", 15, 81, 6, 94},
    {"J0", 15, 85, 34, 94},  {"J1", 18, 93, 30, 93},  {"J2", 14, 89, 11, 83}, {"J3", 15, 82, 46, 94},
    {"J4", 15, 94, 6, 92},   {"J5", 5, 95, 15, 92},   {"J6", 28, 71, 59, 92}, {"J7", 28, 64, 59, 95},
    {"J8", 29, 64, 59, 95},  {"J9", 18, 81, 30, 95},  {"J10", 15, 81, 6, 94},
};

// Copying the header out avoids relying on the alignment of the resource bytes. The resource must
// hold at least 40 bytes, which the callers assert first.
BITMAPINFOHEADER HeaderOf(const platform::EmbeddedResource& resource) {
  BITMAPINFOHEADER header;
  std::memcpy(&header, resource.data, sizeof header);
  return header;
}

// The table follows the 40-byte header directly, as there is no file header. The result points
// into the resource and owns nothing.
const RGBQUAD* ColoursOf(const platform::EmbeddedResource& resource) {
  return reinterpret_cast<const RGBQUAD*>(resource.data + 40);
}

// 22 and 111 pass, 21 and 112 do not. The transparent index 255 fails as well, so callers must
// deal with it before or beside this check.
bool FigureIndex(BYTE index) { return index == 0 || index == 14 || index == 15 || (index >= 22 && index <= 111); }

TEST(SpriteResources, EverySpriteHasTheShippedFormat) {
  for (const SpriteBox& sprite : kSprites) {
    SCOPED_TRACE(sprite.name);
    const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_BITMAP_ID, sprite.name);
    // A fatal check, because the next lines dereference the pointer. It ends the test at the first
    // missing sprite.
    ASSERT_NE(resource, nullptr);
    // Header, 256 entries of 4 bytes, then 100 rows of 100 bytes; 100 is a multiple of 4, so rows
    // carry no padding.
    ASSERT_EQ(resource->size, 40u + 1024u + 10000u);
    const BITMAPINFOHEADER h = HeaderOf(*resource);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 100);
    EXPECT_EQ(h.biHeight, 100);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biXPelsPerMeter, 14173);
    EXPECT_EQ(h.biYPelsPerMeter, 14173);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(h.biClrImportant, 256u);
  }
}

TEST(SpriteResources, EverySpriteFillsExactlyItsBoxWithFigureColours) {
  for (const SpriteBox& sprite : kSprites) {
    SCOPED_TRACE(sprite.name);
    const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_BITMAP_ID, sprite.name);
    ASSERT_NE(resource, nullptr);
    // The same sum, 40 + 1024 + 10000. It bounds the loop below, whose last read is byte 1064 +
    // 9999 = 11063.
    ASSERT_EQ(resource->size, 11064u);
    const BYTE* pixels = reinterpret_cast<const BYTE*>(resource->data) + 1064;
    // The starting values lie outside the picture, so the first opaque pixel sets all four, and a
    // blank sprite cannot match its box.
    int left = 100, right = -1, top = 100, bottom = -1;
    int strays = 0;
    for (int memoryRow = 0; memoryRow < 100; ++memoryRow) {
      // WITCH, whose top is 6, has its highest opaque row at memory row 93.
      const int row = 99 - memoryRow;  // bottom-up
      for (int column = 0; column < 100; ++column) {
        const BYTE index = pixels[memoryRow * 100 + column];
        if (index == 255) continue;
        // Strays are counted so that a bad sprite gives one failure, not thousands. They still
        // widen the box.
        if (!FigureIndex(index)) ++strays;
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
    }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(left, sprite.left);
    EXPECT_EQ(right, sprite.right);
    EXPECT_EQ(top, sprite.top);
    EXPECT_EQ(bottom, sprite.bottom);
  }
}

TEST(SpriteResources, AllSpritesShareOneColourTable) {
  // P0 is the reference: a few of its entries are pinned by value, and comparing whole tables then
  // extends those values to the other sprites.
  const platform::EmbeddedResource* first = platform::FindModuleResource(RT_BITMAP_ID, "P0");
  ASSERT_NE(first, nullptr);
  const RGBQUAD* table = ColoursOf(*first);
  struct Entry {
    int index;
    BYTE red, green, blue;
  } fixed[] = {{0, 0, 0, 0},         {111, 231, 115, 0},   {251, 63, 63, 63}, {252, 107, 107, 107},
               {253, 149, 149, 149}, {254, 195, 195, 195}, {255, 255, 255, 255}};
  for (const Entry& e : fixed) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(table[e.index].rgbRed, e.red);
    EXPECT_EQ(table[e.index].rgbGreen, e.green);
    EXPECT_EQ(table[e.index].rgbBlue, e.blue);
    EXPECT_EQ(table[e.index].rgbReserved, 0);
  }
  for (const SpriteBox& sprite : kSprites) {
    const platform::EmbeddedResource* resource = platform::FindModuleResource(RT_BITMAP_ID, sprite.name);
    ASSERT_NE(resource, nullptr);
    // Compares all 256 entries, reserved bytes included.
    EXPECT_EQ(std::memcmp(ColoursOf(*resource), table, 1024), 0) << sprite.name;
  }
}

TEST(SpriteResources, TheIconIsASmallEightBitPictureWithTheSameColours) {
  const platform::EmbeddedResource* icon = platform::FindModuleResource(RT_ICON_ID, MAKEINTRESOURCE(100));
  const platform::EmbeddedResource* sprite = platform::FindModuleResource(RT_BITMAP_ID, "P0");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(sprite, nullptr);
  // These 2088 bytes leave no room for a separate icon mask, so transparency rests on index 255
  // alone.
  ASSERT_EQ(icon->size, 40u + 1024u + 32u * 32u);
  const BITMAPINFOHEADER h = HeaderOf(*icon);
  EXPECT_EQ(h.biWidth, 32);
  EXPECT_EQ(h.biHeight, 32);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(std::memcmp(ColoursOf(*icon), ColoursOf(*sprite), 1024), 0);
  const BYTE* pixels = reinterpret_cast<const BYTE*>(icon->data) + 1064;
  int opaque = 0, glowing = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    EXPECT_TRUE(pixels[i] == 255 || FigureIndex(pixels[i])) << i;
    opaque += pixels[i] != 255 ? 1 : 0;
    // Counts the top twelve indices of the figure range, 100 to 111.
    glowing += pixels[i] >= 100 && pixels[i] <= 111 ? 1 : 0;
  }
  // Transparent corners around a lantern whose face glows.
  for (int corner : {0, 31, 31 * 32, 32 * 32 - 1}) EXPECT_EQ(pixels[corner], 255);
  EXPECT_GT(opaque, 32 * 32 / 2);
  EXPECT_GT(glowing, 0);
}

}  // namespace
