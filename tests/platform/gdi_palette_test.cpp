// The palette device: static colours, logical palettes and how realizing
// them places their entries in the system palette.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette_device.h"

namespace {

using platform::gdi::SystemPaletteColour;

// Builds a LOGPALETTE of any length in a byte buffer, because the struct itself declares room for
// just one entry. The pointer from Get leads into that buffer and is good only while this object
// lives.
struct OwnedPalette {
  std::vector<std::uint8_t> storage;
  LOGPALETTE* Get() { return reinterpret_cast<LOGPALETTE*>(storage.data()); }
  // The size is a 4-byte header plus 4 bytes an entry: three entries take 16 bytes. An empty list
  // still gets room for one entry, 8 bytes, so the buffer covers the whole declared struct.
  explicit OwnedPalette(const std::vector<PALETTEENTRY>& entries)
      : storage(4 + 4 * (entries.empty() ? 1 : entries.size())) {
    Get()->palVersion = 0x300;
    // The count is written as given, even 0 or 257, so that malformed palettes reach
    // CreatePalette.
    Get()->palNumEntries = static_cast<WORD>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) Get()->palPalEntry[i] = entries[i];
  }
};

// Packs red into the high byte, as SystemPaletteColour does: (255, 0, 0) becomes 0xFF0000. The RGB
// macro has red in the low byte, so the two must not be mixed.
std::uint32_t Rgb(BYTE r, BYTE g, BYTE b) { return static_cast<std::uint32_t>(r) << 16 | g << 8 | b; }

// The system palette is shared by all tests in the process, so it is reset both before and after
// each one; otherwise slots taken by one test would shift the results of the next.
class GdiPalette : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gdi::ResetPaletteDeviceForTesting();
    screen = platform::gdi::CreateScreenDC();
  }
  void TearDown() override {
    // The stock palette goes back in first, so that none of the palettes deleted next is still
    // selected into the screen context.
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    for (HPALETTE palette : made) DeleteObject(palette);
    platform::gdi::ReleaseTargetDC(screen);
    platform::gdi::ResetPaletteDeviceForTesting();
  }
  // The LOGPALETTE buffer is gone when this returns, while the palette lives until TearDown
  // deletes it.
  HPALETTE Make(const std::vector<PALETTEENTRY>& entries) {
    OwnedPalette logical(entries);
    HPALETTE palette = CreatePalette(logical.Get());
    made.push_back(palette);
    return palette;
  }
  // FALSE asks for a foreground realization. The result is the number of system palette entries
  // that changed, not the number of entries in the palette.
  UINT Realize(HPALETTE palette) {
    SelectPalette(screen, palette, FALSE);
    return RealizePalette(screen);
  }
  HDC screen = 0;
  std::vector<HPALETTE> made;
};

TEST_F(GdiPalette, TheTwentyStaticColoursSitAtBothEnds) {
  struct Case {
    int index;
    BYTE r, g, b;
  };
  const Case cases[] = {{0, 0, 0, 0},         {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},
                        {4, 0, 0, 128},       {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},
                        {8, 192, 220, 192},   {9, 166, 202, 240},   {246, 255, 251, 240}, {247, 160, 160, 164},
                        {248, 128, 128, 128}, {249, 255, 0, 0},     {250, 0, 255, 0},     {251, 255, 255, 0},
                        {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255},   {255, 255, 255, 255}};
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256);
  for (const Case& c : cases) {
    EXPECT_EQ(SystemPaletteColour(c.index), Rgb(c.r, c.g, c.b)) << c.index;
    EXPECT_EQ(entries[c.index].peRed, c.r) << c.index;
    EXPECT_EQ(entries[c.index].peGreen, c.g) << c.index;
    EXPECT_EQ(entries[c.index].peBlue, c.b) << c.index;
  }
  // A range running past the end gives only the entries that exist.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, entries), 6);
  // From 250 there are six entries left, 250 to 255; from 256 there are none.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 256, 1, entries), 0);
  EXPECT_EQ(GetSystemPaletteEntries(0xBEEF, 0, 1, entries), 0);
}

TEST_F(GdiPalette, CreatePaletteRefusesNullAndMalformedPalettes) {
  EXPECT_EQ(CreatePalette(nullptr), 0);
  OwnedPalette wrongVersion({PALETTEENTRY{1, 2, 3, 0}});
  // Only the version differs from a well-formed palette, so the refusal can have no other cause.
  wrongVersion.Get()->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(wrongVersion.Get()), 0);
  OwnedPalette empty({});
  EXPECT_EQ(CreatePalette(empty.Get()), 0);
  // One entry more than the 256 places of the system palette.
  std::vector<PALETTEENTRY> tooMany(257, PALETTEENTRY{0, 0, 0, 0});
  OwnedPalette oversized(tooMany);
  EXPECT_EQ(CreatePalette(oversized.Get()), 0);
}

TEST_F(GdiPalette, SelectPaletteReturnsThePreviousAndTheDefaultIsTheStaticColours) {
  HPALETTE palette = Make({PALETTEENTRY{10, 20, 30, 0}});
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SelectPalette(screen, palette, FALSE), stock);
  EXPECT_EQ(SelectPalette(screen, stock, FALSE), palette);
  EXPECT_EQ(SelectPalette(screen, 0xBEEF, FALSE), 0);
  PALETTEENTRY entries[21];
  // Asks for 21 entries to show that the default palette ends after 20.
  ASSERT_EQ(GetPaletteEntries(stock, 0, 21, entries), 20);
  for (int i = 0; i < 20; ++i) {
    // The first ten entries match system indices 0 to 9 and the rest the upper block: entry 10 is
    // index 246 and entry 19 is index 255.
    int systemIndex = i < 10 ? i : i + 236;
    EXPECT_EQ(Rgb(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), SystemPaletteColour(systemIndex)) << i;
  }
  // The static colours are already in place, so realizing them changes nothing.
  EXPECT_EQ(Realize(stock), 0);
}

TEST_F(GdiPalette, RealizingPlacesEntriesAsTheOldDeviceDid) {
  // 0: no-collapse -> first free slot (10); 1: identical to static red -> 249;
  // 2: new colour -> next free slot (11); 3: identical to entry 2 -> 11;
  // 4: reserved -> its own slot (12) even though it repeats entry 2.
  HPALETTE palette = Make({PALETTEENTRY{1, 2, 3, PC_NOCOLLAPSE}, PALETTEENTRY{255, 0, 0, 0},
                           PALETTEENTRY{7, 8, 9, 0}, PALETTEENTRY{7, 8, 9, 0}, PALETTEENTRY{7, 8, 9, PC_RESERVED}});
  UINT changed = Realize(palette);
  EXPECT_EQ(SystemPaletteColour(10), Rgb(1, 2, 3));
  EXPECT_EQ(SystemPaletteColour(11), Rgb(7, 8, 9));
  EXPECT_EQ(SystemPaletteColour(12), Rgb(7, 8, 9));
  EXPECT_EQ(SystemPaletteColour(249), Rgb(255, 0, 0));
  // Slots 10, 11 and 12 were written. Entries 1 and 3 found their colour already present and wrote
  // nothing, and a second realization finds all of it in place.
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(Realize(palette), 0);
}

TEST_F(GdiPalette, EntriesBeyondTheFreeSlotsChangeNoSystemEntry) {
  std::vector<PALETTEENTRY> entries;
  // 236 is what remains of 256 after the 20 static colours. PC_NOCOLLAPSE makes each entry take a
  // slot of its own, so entry i lands at 10 + i and the last one at 245.
  for (int i = 0; i < 236; ++i) entries.push_back(PALETTEENTRY{static_cast<BYTE>(i), 1, 1, PC_NOCOLLAPSE});
  entries.push_back(PALETTEENTRY{250, 250, 250, PC_NOCOLLAPSE});  // no slot left: the statics stay
  HPALETTE palette = Make(entries);
  Realize(palette);
  for (int i = 0; i < 236; ++i) EXPECT_EQ(SystemPaletteColour(10 + i), Rgb(static_cast<BYTE>(i), 1, 1)) << i;
  EXPECT_EQ(SystemPaletteColour(255), Rgb(255, 255, 255));
  // Index 246 comes right after the last free slot, so a placement running one too far would show
  // here.
  EXPECT_EQ(SystemPaletteColour(246), Rgb(255, 251, 240));
}

TEST_F(GdiPalette, AForegroundRealizationFreesTheSlotsOfTheOneBefore) {
  HPALETTE first = Make({PALETTEENTRY{1, 1, 1, PC_NOCOLLAPSE}, PALETTEENTRY{2, 2, 2, PC_NOCOLLAPSE}});
  HPALETTE second = Make({PALETTEENTRY{3, 3, 3, PC_NOCOLLAPSE}});
  EXPECT_EQ(Realize(first), 2);
  EXPECT_EQ(Realize(second), 1);
  EXPECT_EQ(SystemPaletteColour(10), Rgb(3, 3, 3));
  // The second palette took over slot 10. Slot 11 is free again but keeps its old colour until
  // another entry is placed there.
  EXPECT_EQ(SystemPaletteColour(11), Rgb(2, 2, 2));
  // A background realization only takes slots nobody holds.
  SelectPalette(screen, first, TRUE);
  RealizePalette(screen);
  EXPECT_EQ(SystemPaletteColour(10), Rgb(3, 3, 3));
  // Slot 10 is still held by the second palette, so the two entries of the first move up to 11 and
  // 12.
  EXPECT_EQ(SystemPaletteColour(11), Rgb(1, 1, 1));
  EXPECT_EQ(SystemPaletteColour(12), Rgb(2, 2, 2));
}

TEST_F(GdiPalette, RealizeWithoutAContextChangesNothing) {
  EXPECT_EQ(RealizePalette(0), 0);
  EXPECT_EQ(RealizePalette(0xBEEF), 0);
  // An index outside 0 to 255 gives 0, which is also the value of black, so the result alone does
  // not tell the two apart.
  EXPECT_EQ(SystemPaletteColour(-1), 0u);
  EXPECT_EQ(SystemPaletteColour(256), 0u);
}

}  // namespace
