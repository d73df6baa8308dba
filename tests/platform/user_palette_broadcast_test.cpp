// WM_PALETTECHANGED: a realization that changes the system palette is posted
// to every top-level window with the realizing window in wParam; one that
// changes nothing is posted to nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/user_test_support.h"

using user_test::Log;
using user_test::Seen;

namespace {

// A palette of `count` greens that each want a slot of their own.
struct GreenPalette {
  struct {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256];
  } log;
  HPALETTE palette = 0;

  GreenPalette(int count, BYTE red) {
    log.palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) log.palPalEntry[i] = PALETTEENTRY{red, static_cast<BYTE>(i), 7, PC_NOCOLLAPSE};
    palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&log));
  }
  ~GreenPalette() { DeleteObject(palette); }
};

class PaletteBroadcastTest : public user_test::WindowTest {
 protected:
  // Realizes `palette` in the context of `window` (0: the screen) and
  // delivers what that posted.
  UINT RealizeIn(HWND window, HPALETTE palette) {
    const HDC dc = GetDC(window);
    const HPALETTE kept = SelectPalette(dc, palette, FALSE);
    const UINT changed = RealizePalette(dc);
    SelectPalette(dc, kept, FALSE);
    ReleaseDC(window, dc);
    Log().clear();
    RunUntilIdle();
    return changed;
  }

  static std::vector<Seen> PaletteChanges() {
    std::vector<Seen> found;
    for (const Seen& seen : Log()) {
      if (seen.message == WM_PALETTECHANGED) found.push_back(seen);
    }
    return found;
  }
};

TEST_F(PaletteBroadcastTest, AChangingRealizationTellsEveryTopLevelWindowOnce) {
  const HWND first = Popup(0, 0, 100, 100);
  const HWND second = Popup(200, 0, 100, 100);
  Child(first, 5, 10, 10, 20, 20);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  GreenPalette greens(40, 3);
  ASSERT_NE(greens.palette, 0);

  ASSERT_GT(RealizeIn(second, greens.palette), 0u);
  std::vector<Seen> changes = PaletteChanges();
  ASSERT_EQ(changes.size(), 2u);
  std::vector<HWND> told;
  for (const Seen& seen : changes) {
    EXPECT_EQ(seen.wParam, second);
    told.push_back(seen.window);
  }
  EXPECT_NE(std::find(told.begin(), told.end(), first), told.end());
  EXPECT_NE(std::find(told.begin(), told.end(), second), told.end());

  // The same palette again finds its colours in place: nothing to tell.
  EXPECT_EQ(RealizeIn(second, greens.palette), 0u);
  EXPECT_TRUE(PaletteChanges().empty());
}

TEST_F(PaletteBroadcastTest, TheScreenContextRealizesWithNoWindowInWParam) {
  const HWND window = Popup(0, 0, 100, 100);
  ASSERT_NE(window, 0);
  GreenPalette greens(20, 90);
  ASSERT_GT(RealizeIn(0, greens.palette), 0u);
  const std::vector<Seen> changes = PaletteChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].window, window);
  EXPECT_EQ(changes[0].wParam, 0);
}

}  // namespace
