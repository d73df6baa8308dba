// Copies of a surface whose direct writes are noted: after every copy the
// window shows exactly the surface's indices, however the frame was drawn
// (noted writes, drawing calls, a surface-to-surface copy, another fill),
// and a surface without the promise is compared whole as before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "platform/gdi/palette_device.h"
#include "platform/wing/direct_writes.h"
#include "platform/wing/wing_testing.h"

namespace {

constexpr int kWidth = 150;  // not a whole number of compared pieces
constexpr int kHeight = 70;

struct Box {
  int left, top, right, bottom;
};

// Writes `index` into a box straight through the pixel pointer, noting it
// only when told to.
void WriteDirectly(gdi_test::DibCanvas& surface, const Box& box, std::uint8_t index, bool note) {
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) surface.At(x, y) = index;
  if (note) platform::wing::NoteDirectWrite(surface.bits, box.left, box.top, box.right, box.bottom);
}

struct Frame {
  DWORD fill;  // the whole-surface PatBlt that starts the frame, or 0 for none
  std::function<void(gdi_test::DibCanvas&)> draw;
};

struct Case {
  const char* name;
  bool promised;  // the surface's direct writes are all noted
  std::vector<Frame> frames;
};

std::vector<Case> Cases() {
  auto noted = [](Box box, std::uint8_t index) {
    return [=](gdi_test::DibCanvas& s) { WriteDirectly(s, box, index, true); };
  };
  return {
      // A figure that moves must leave nothing behind where it was.
      {"figure_moves_away",
       true,
       {{BLACKNESS, noted({10, 5, 40, 30}, 77)},
        {BLACKNESS, noted({90, 40, 120, 65}, 77)},
        {BLACKNESS, noted({91, 41, 121, 66}, 78)},
        {BLACKNESS, [](gdi_test::DibCanvas&) {}}}},
      // Another fill index changes every pixel outside the figures.
      {"fill_index_changes",
       true,
       {{BLACKNESS, noted({0, 0, 20, 20}, 40)},
        {WHITENESS, noted({0, 0, 20, 20}, 40)},
        {BLACKNESS, noted({130, 50, 150, 70}, 41)}}},
      // Drawing calls note what they write themselves.
      {"drawing_calls",
       true,
       {{BLACKNESS, noted({5, 5, 15, 15}, 9)},
        {BLACKNESS,
         [](gdi_test::DibCanvas& s) {
           PatBlt(s.dc, 60, 20, 30, 10, WHITENESS);
           SetPixel(s.dc, 149, 69, RGB(255, 255, 255));
           Ellipse(s.dc, 100, 2, 140, 30);
           SetBkMode(s.dc, TRANSPARENT);
           SetTextColor(s.dc, RGB(255, 255, 255));
           TextOut(s.dc, 10, 40, "Gourd", 5);
         }},
        {BLACKNESS, [](gdi_test::DibCanvas& s) { PatBlt(s.dc, 0, 0, kWidth, kHeight, DSTINVERT); }},
        {BLACKNESS, [](gdi_test::DibCanvas&) {}}}},
      // A copy from another surface lands where it is put.
      {"surface_to_surface",
       true,
       {{BLACKNESS, noted({0, 0, 10, 10}, 3)},
        {BLACKNESS,
         [](gdi_test::DibCanvas& s) {
           gdi_test::DibCanvas other(20, 12, false);
           for (int y = 0; y < 12; ++y)
             for (int x = 0; x < 20; ++x) other.At(x, y) = static_cast<std::uint8_t>(100 + x + y);
           WinGBitBlt(s.dc, 70, 33, 20, 12, other.dc, 0, 0);
         }}}},
      // Frames drawn over the last without a fill.
      {"no_fill_between_frames",
       true,
       {{BLACKNESS, noted({30, 30, 60, 60}, 5)},
        {0, noted({31, 10, 61, 20}, 6)},
        {0, [](gdi_test::DibCanvas&) {}},
        {BLACKNESS, [](gdi_test::DibCanvas&) {}}}},
      // More figures than the drawn boxes can list, then a few again.
      {"more_boxes_than_the_list_holds",
       true,
       {{BLACKNESS, noted({40, 20, 60, 40}, 6)},
        {BLACKNESS,
         [](gdi_test::DibCanvas& s) {
           // Each far from the one before, so that no two join.
           for (int i = 0; i < 300; ++i) {
             const int x = (i % 2 == 0 ? 0 : kWidth - 32) + (i / 2) % 30;
             const int y = (i % 2 == 0 ? 0 : kHeight - 17) + (i / 60) * 3;
             WriteDirectly(s, {x, y, x + 2, y + 2}, static_cast<std::uint8_t>(20 + i % 50), true);
           }
         }},
        {BLACKNESS, noted({12, 12, 30, 30}, 7)},
        {BLACKNESS, noted({100, 50, 110, 60}, 8)}}},
      // Without the promise a write nobody noted still reaches the window.
      {"unnoted_writes_without_the_promise",
       false,
       {{BLACKNESS, [](gdi_test::DibCanvas& s) { WriteDirectly(s, {20, 20, 50, 40}, 60, false); }},
        {BLACKNESS, [](gdi_test::DibCanvas& s) { WriteDirectly(s, {100, 10, 120, 30}, 61, false); }}}},
  };
}

// Plays every case on a top-down and a bottom-up surface: `afterFill` is
// told of each frame once its fill is made, `afterCopy` once the frame is
// drawn and copied into the window.
using Check = std::function<void(const std::string& where, const Frame&, gdi_test::DibCanvas& surface,
                                 gdi_test::RgbCanvas& window)>;
void PlayCases(const Check& afterFill, const Check& afterCopy) {
  platform::gdi::ResetPaletteDeviceForTesting();
  for (const Case& c : Cases()) {
    for (bool topDown : {true, false}) {
      gdi_test::DibCanvas surface(kWidth, kHeight, topDown);
      if (c.promised) platform::wing::NoteEveryDirectWrite(surface.bitmap);
      gdi_test::RgbCanvas window(kWidth, kHeight, 0x777777);
      for (std::size_t f = 0; f < c.frames.size(); ++f) {
        const std::string where =
            std::string(c.name) + (topDown ? " top-down" : " bottom-up") + ", frame " + std::to_string(f);
        const Frame& frame = c.frames[f];
        if (frame.fill != 0) PatBlt(surface.dc, 0, 0, kWidth, kHeight, frame.fill);
        afterFill(where, frame, surface, window);
        frame.draw(surface);
        ASSERT_EQ(WinGBitBlt(window.dc, 0, 0, kWidth, kHeight, surface.dc, 0, 0), TRUE) << where;
        afterCopy(where, frame, surface, window);
      }
    }
  }
}

void Nothing(const std::string&, const Frame&, gdi_test::DibCanvas&, gdi_test::RgbCanvas&) {}

TEST(WingDrawnArea, TheWindowShowsTheSurfaceAfterEveryCopy) {
  PlayCases(Nothing, [](const std::string& where, const Frame&, gdi_test::DibCanvas& surface,
                        gdi_test::RgbCanvas& window) {
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (window.At(x, y) != platform::gdi::SystemPaletteColour(surface.At(x, y))) ++wrong;
    EXPECT_EQ(wrong, 0) << where;
  });
}

// A fill of the whole surface leaves nothing of the frame before, however
// that frame was drawn: a promised surface filled again with the same
// index has only its drawn boxes filled, and every pixel must still come
// out as the fill.
TEST(WingDrawnArea, AWholeFillLeavesOnlyTheFill) {
  PlayCases(
      [](const std::string& where, const Frame& frame, gdi_test::DibCanvas& surface, gdi_test::RgbCanvas&) {
        if (frame.fill == 0) return;
        const std::uint8_t index = frame.fill == WHITENESS ? 255 : 0;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x)
            if (surface.At(x, y) != index) ++wrong;
        EXPECT_EQ(wrong, 0) << where;
      },
      Nothing);
}

// Notes for pixels of no promised surface, or past a surface's edges, are
// harmless.
TEST(WingDrawnArea, StrayNotesChangeNothing) {
  platform::gdi::ResetPaletteDeviceForTesting();
  gdi_test::DibCanvas surface(kWidth, kHeight);
  platform::wing::NoteEveryDirectWrite(surface.bitmap);
  gdi_test::RgbCanvas window(kWidth, kHeight, 0x777777);
  PatBlt(surface.dc, 0, 0, kWidth, kHeight, BLACKNESS);
  ASSERT_EQ(WinGBitBlt(window.dc, 0, 0, kWidth, kHeight, surface.dc, 0, 0), TRUE);
  std::uint8_t elsewhere[16] = {};
  platform::wing::NoteDirectWrite(elsewhere, 0, 0, 4, 4);
  platform::wing::NoteDirectWrite(nullptr, 0, 0, 4, 4);
  PatBlt(surface.dc, 0, 0, kWidth, kHeight, BLACKNESS);
  WriteDirectly(surface, {140, 60, 150, 70}, 200, false);
  platform::wing::NoteDirectWrite(surface.bits, 140, 60, 100000, 100000);
  platform::wing::NoteDirectWrite(surface.bits, -5, -5, -1, -1);
  ASSERT_EQ(WinGBitBlt(window.dc, 0, 0, kWidth, kHeight, surface.dc, 0, 0), TRUE);
  EXPECT_EQ(window.At(149, 69), platform::gdi::SystemPaletteColour(200));
  EXPECT_EQ(window.At(0, 0), platform::gdi::SystemPaletteColour(0));
}

// A surface made and given back again and again (the saver makes one per
// screen size) leaves nothing behind once a new surface is promised.
TEST(WingDrawnArea, SurfacesGivenBackAreForgotten) {
  gdi_test::DibCanvas kept(kWidth, kHeight);
  platform::wing::NoteEveryDirectWrite(kept.bitmap);
  {
    // All alive at once, so that none of them has another's pixels.
    std::vector<std::unique_ptr<gdi_test::DibCanvas>> given;
    for (int i = 0; i < 40; ++i) {
      given.push_back(std::make_unique<gdi_test::DibCanvas>(kWidth, kHeight));
      platform::wing::NoteEveryDirectWrite(given.back()->bitmap);
    }
  }
  gdi_test::DibCanvas next(kWidth, kHeight);
  platform::wing::NoteEveryDirectWrite(next.bitmap);
  EXPECT_EQ(platform::wing::WatchedSurfaceCountForTesting(), 2u);
  // The two left are still noted: a copy of either shows what was written.
  for (gdi_test::DibCanvas* surface : {&kept, &next}) {
    gdi_test::RgbCanvas window(kWidth, kHeight, 0x777777);
    PatBlt(surface->dc, 0, 0, kWidth, kHeight, BLACKNESS);
    ASSERT_EQ(WinGBitBlt(window.dc, 0, 0, kWidth, kHeight, surface->dc, 0, 0), TRUE);
    PatBlt(surface->dc, 0, 0, kWidth, kHeight, BLACKNESS);
    WriteDirectly(*surface, {30, 10, 60, 40}, 99, true);
    ASSERT_EQ(WinGBitBlt(window.dc, 0, 0, kWidth, kHeight, surface->dc, 0, 0), TRUE);
    EXPECT_EQ(window.At(45, 25), platform::gdi::SystemPaletteColour(99));
    EXPECT_EQ(window.At(5, 5), platform::gdi::SystemPaletteColour(0));
  }
}

}  // namespace
