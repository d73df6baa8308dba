// Device contexts and drawing objects: defaults, selection, deletion rules.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "gdi_test_support.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_objects.h"

namespace {

using platform::gdi::KindOf;
using platform::gdi::LookupDC;
using platform::gdi::ObjectKind;

// The context's record is compared with the stock handles themselves, so a new context must hold
// the very objects GetStockObject returns, not equal copies.
TEST(GdiObjects, FreshContextHasWhiteBrushBlackPenAndDefaultPalette) {
  HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(dc, 0);
  const platform::gdi::DeviceContext* record = LookupDC(dc);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->brush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(record->pen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(record->palette, GetStockObject(DEFAULT_PALETTE));
  EXPECT_TRUE(record->isMemory);
  EXPECT_EQ(DeleteDC(dc), TRUE);
  EXPECT_EQ(LookupDC(dc), nullptr);
  // The handle stopped naming a context at the first DeleteDC, so a second one reports FALSE
  // instead of releasing anything again.
  EXPECT_EQ(DeleteDC(dc), FALSE);
}

TEST(GdiObjects, StockObjectsHaveTheirKindsAndSurviveDeletion) {
  struct Case {
    std::int16_t index;
    ObjectKind kind;
  };
  const Case cases[] = {{WHITE_BRUSH, ObjectKind::Brush}, {LTGRAY_BRUSH, ObjectKind::Brush},
                        {GRAY_BRUSH, ObjectKind::Brush},  {DKGRAY_BRUSH, ObjectKind::Brush},
                        {BLACK_BRUSH, ObjectKind::Brush}, {NULL_BRUSH, ObjectKind::Brush},
                        {WHITE_PEN, ObjectKind::Pen},     {BLACK_PEN, ObjectKind::Pen},
                        {NULL_PEN, ObjectKind::Pen},      {DEFAULT_PALETTE, ObjectKind::Palette}};
  for (const Case& c : cases) {
    HGDIOBJ object = GetStockObject(c.index);
    ASSERT_NE(object, 0) << c.index;
    EXPECT_EQ(KindOf(object), c.kind) << c.index;
    // The result is ignored on purpose: what counts is that the handle keeps its kind and that the
    // same index still yields the same handle.
    DeleteObject(object);
    EXPECT_EQ(KindOf(object), c.kind) << "stock object " << c.index << " was deleted";
    EXPECT_EQ(GetStockObject(c.index), object);
  }
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(99), 0);
}

TEST(GdiObjects, SelectObjectReturnsWhatItReplaced) {
  HDC dc = CreateCompatibleDC(0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  // Each kind has its own slot: red displaces the white brush, and the pen slot still holds the
  // black pen when blue arrives.
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, blue), GetStockObject(BLACK_PEN));
  // Selecting stock objects hands red and blue back and also frees them from the context; while
  // still selected, they would make the DeleteObject calls below return FALSE.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), red);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), blue);
  // Palettes only go through SelectPalette; junk handles select nothing.
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), 0);
  EXPECT_EQ(SelectObject(dc, 0), 0);
  EXPECT_EQ(SelectObject(dc, 0xBEEF), 0);
  // The brush is valid here, so the 0 comes from the missing context alone.
  EXPECT_EQ(SelectObject(0, red), 0);
  EXPECT_EQ(DeleteObject(red), TRUE);
  EXPECT_EQ(DeleteObject(blue), TRUE);
  EXPECT_EQ(KindOf(red), ObjectKind::None);
  EXPECT_EQ(DeleteObject(red), FALSE);
  DeleteDC(dc);
}

TEST(GdiObjects, AnObjectStillSelectedIsNotDeleted) {
  HDC dc = CreateCompatibleDC(0);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc, brush);
  EXPECT_EQ(DeleteObject(brush), FALSE);
  EXPECT_EQ(KindOf(brush), ObjectKind::Brush);
  // Held only by a saved state, it is still in use.
  std::int16_t level = SaveDC(dc);
  ASSERT_EQ(level, 1);
  // The current brush is now the stock white one, and saved level 1 is the only thing still
  // holding the created brush.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(DeleteObject(brush), FALSE);
  // -1 names the most recent saved level, here level 1, which makes the created brush current
  // again.
  EXPECT_EQ(RestoreDC(dc, -1), TRUE);
  EXPECT_EQ(LookupDC(dc)->brush, brush);
  // The brush is never selected out: deleting the context ends its hold, so the DeleteObject that
  // follows succeeds.
  DeleteDC(dc);
  EXPECT_EQ(DeleteObject(brush), TRUE);
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneMemoryContextAtATime) {
  // The DibCanvas constructor has already selected its bitmap into canvas.dc and kept the
  // displaced one in previous, which is why the next select and delete are refused.
  gdi_test::DibCanvas canvas(8, 8);
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, canvas.bitmap), 0);
  EXPECT_EQ(DeleteObject(canvas.bitmap), FALSE);
  // The placeholder bitmap a memory context starts with goes back in and
  // hands the real one out again.
  HGDIOBJ surface = SelectObject(canvas.dc, canvas.previous);
  EXPECT_EQ(surface, canvas.bitmap);
  EXPECT_EQ(SelectObject(other, canvas.bitmap), platform::gdi::DefaultBitmap());
  platform::gdi::IndexedTarget target;
  EXPECT_TRUE(platform::gdi::IndexedTargetOf(*LookupDC(other), target));
  // The bitmap has to leave this context before canvas.dc can take it back, and with only the
  // placeholder selected there is no indexed target.
  SelectObject(other, platform::gdi::DefaultBitmap());
  EXPECT_FALSE(platform::gdi::IndexedTargetOf(*LookupDC(other), target));
  SelectObject(canvas.dc, canvas.bitmap);
  DeleteDC(other);
}

TEST(GdiObjects, TargetContextsRememberTheirWindowAndAreNotDeletedAsMemoryContexts) {
  std::uint32_t pixels[4] = {};
  platform::gdi::PixelTarget target{pixels, 2, 2, 2};
  // No window is created for 77; it is just a number that WindowFromDC must return until the
  // context is released.
  HDC dc = platform::gdi::CreateTargetDC(target, 0, 0, platform::gdi::ClipBox{0, 0, 2, 2}, 77);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(platform::gdi::WindowFromDC(dc), 77);
  // The refused DeleteDC must leave the context alive, since ReleaseTargetDC is what ends it.
  EXPECT_EQ(DeleteDC(dc), FALSE);
  platform::gdi::ReleaseTargetDC(dc);
  EXPECT_EQ(LookupDC(dc), nullptr);
  EXPECT_EQ(platform::gdi::WindowFromDC(dc), 0);
  HDC screen = platform::gdi::CreateScreenDC();
  ASSERT_NE(screen, 0);
  platform::gdi::Canvas nothing;
  EXPECT_FALSE(platform::gdi::CanvasOf(screen, nothing));
  platform::gdi::ReleaseTargetDC(screen);
  EXPECT_EQ(LookupDC(screen), nullptr);
}

// When every object handle is taken, a new object of any kind is refused
// with 0, and nothing is freed twice on the way.
TEST(GdiObjects, AFullTableRefusesNewObjectsOfEveryKind) {
  std::vector<HBRUSH> filler;
  // Creating until 0 comes back fills the table whatever its capacity and however many handles are
  // already in use.
  for (HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1)); brush != 0; brush = CreateSolidBrush(RGB(1, 1, 1)))
    filler.push_back(brush);
  // With no filler, the refusals below would say nothing about a table that had filled up.
  ASSERT_FALSE(filler.empty());
  EXPECT_EQ(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), 0);
  EXPECT_EQ(CreateDialogFont("MS Sans Serif", 8, FALSE), 0);
  EXPECT_EQ(CreateDialogFont("MS Sans Serif", 8, TRUE), 0);
  // Each filler brush must still be there to delete, which shows that the refused pen and fonts
  // released none of them; it also makes room for the font below.
  for (HBRUSH brush : filler) EXPECT_EQ(DeleteObject(brush), TRUE);
  const HFONT font = CreateDialogFont("MS Sans Serif", 8, FALSE);
  EXPECT_EQ(KindOf(font), ObjectKind::Font);
  EXPECT_EQ(DeleteObject(font), TRUE);
}

TEST(GdiObjects, RestoreDCRejectsLevelsThatWereNeverSaved) {
  HDC dc = CreateCompatibleDC(0);
  EXPECT_EQ(RestoreDC(dc, -1), FALSE);
  EXPECT_EQ(SaveDC(dc), 1);
  EXPECT_EQ(SaveDC(dc), 2);
  // Two levels exist, so 3 is one too high and 0 names none; both refusals leave the saved levels
  // alone, as the restore to 1 then shows.
  EXPECT_EQ(RestoreDC(dc, 3), FALSE);
  EXPECT_EQ(RestoreDC(dc, 0), FALSE);
  // Going back to level 1 discards level 2 as well, so the next -1 finds nothing to restore.
  EXPECT_EQ(RestoreDC(dc, 1), TRUE);
  EXPECT_EQ(RestoreDC(dc, -1), FALSE);
  DeleteDC(dc);
}

// Handles go round the whole table, so a released one is not given out
// again soon; contexts kept all the while keep their own state, and a new
// context starts with none of a released one's.
TEST(GdiObjects, ContextHandlesGoRoundTheTableAndReleasedOnesNameNothing) {
  const HDC kept = CreateCompatibleDC(0);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The brush is selected before SaveDC, so the kept context holds it both as its current brush
  // and in its saved level.
  ASSERT_NE(SelectObject(kept, brush), 0);
  ASSERT_EQ(SaveDC(kept), 1);
  // Fewer than the table's 16383 handles, less the ones other contexts hold.
  constexpr int kOneRound = 16000;
  std::set<HDC> firstRound;
  // 48000 creations are more than twice the number of handles, so handles must be reused; deleting
  // each context within its own pass keeps the table from filling.
  for (int i = 0; i < 3 * kOneRound; ++i) {
    const HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0) << i;
    ASSERT_NE(dc, kept) << i;
    if (i < kOneRound) firstRound.insert(dc);
    EXPECT_EQ(RestoreDC(dc, -1), FALSE) << i;
    // The context is deleted with this level still saved. If a reused handle inherited it,
    // RestoreDC above would succeed and SaveDC would return 2.
    EXPECT_EQ(SaveDC(dc), 1) << i;
    ASSERT_EQ(DeleteDC(dc), TRUE) << i;
    EXPECT_EQ(LookupDC(dc), nullptr) << i;
  }
  // A set drops duplicates, so the full count means that none of the first 16000 handles was
  // repeated.
  EXPECT_EQ(firstRound.size(), static_cast<std::size_t>(kOneRound));
  const platform::gdi::DeviceContext* record = LookupDC(kept);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->brush, brush);
  EXPECT_EQ(RestoreDC(kept, -1), TRUE);
  EXPECT_EQ(DeleteDC(kept), TRUE);
  // This succeeds only because the kept context, which still had the brush selected after
  // RestoreDC, is already gone.
  EXPECT_EQ(DeleteObject(brush), TRUE);
}

}  // namespace
