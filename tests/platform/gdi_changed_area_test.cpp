// The list of changed boxes: what joins the last box added, at the usual
// slack and at none, also once the list is full, and that everything added
// stays covered.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/changed_area.h"

namespace {

using platform::gdi::ChangedArea;
using platform::gdi::ChangedBox;

bool Covered(const ChangedArea& area, int x, int y) {
  for (std::size_t i = 0; i < area.Count(); ++i) {
    const ChangedBox& b = area[i];
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
  }
  return false;
}

TEST(ChangedArea, ABoxJoinsTheLastOnlyWithinTheSlack) {
  struct Case {
    const char* name;
    ChangedBox first, second;
    std::int64_t slack;  // -1: the usual Add
    std::size_t boxes;
  };
  const Case cases[] = {
      {"next row, no slack", {0, 0, 16, 8}, {0, 8, 16, 16}, 0, 1},
      {"next piece, no slack", {0, 0, 16, 8}, {16, 0, 32, 8}, 0, 1},
      {"inside, no slack", {0, 0, 64, 64}, {8, 8, 16, 16}, 0, 1},
      {"diagonal, no slack", {0, 0, 16, 8}, {16, 8, 32, 16}, 0, 2},
      {"one pixel apart, no slack", {0, 0, 16, 8}, {17, 0, 33, 8}, 0, 2},
      {"diagonal, usual slack", {0, 0, 16, 8}, {16, 8, 32, 16}, -1, 1},
      {"far apart, usual slack", {0, 0, 16, 8}, {500, 300, 516, 308}, -1, 2},
      {"diagonal, slack just short", {0, 0, 16, 8}, {16, 8, 32, 16}, 255, 2},
      {"diagonal, slack just enough", {0, 0, 16, 8}, {16, 8, 32, 16}, 256, 1},
  };
  for (const Case& c : cases) {
    ChangedArea area;
    area.Add(c.first.left, c.first.top, c.first.right, c.first.bottom);
    if (c.slack < 0) {
      area.Add(c.second.left, c.second.top, c.second.right, c.second.bottom);
    } else {
      area.Add(c.second.left, c.second.top, c.second.right, c.second.bottom, c.slack);
    }
    EXPECT_EQ(area.Count(), c.boxes) << c.name;
    for (const ChangedBox& b : {c.first, c.second}) {
      for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) ASSERT_TRUE(Covered(area, x, y)) << c.name << " " << x << "," << y;
    }
  }
}

// Past the list's capacity boxes merge, but nothing added is lost.
TEST(ChangedArea, AFullListStillCoversEveryBox) {
  ChangedArea area;
  std::vector<ChangedBox> added;
  for (int i = 0; i < 300; ++i) {
    const ChangedBox box{(i * 37) % 1900, (i * 53) % 1060, (i * 37) % 1900 + 16, (i * 53) % 1060 + 8};
    area.Add(box.left, box.top, box.right, box.bottom, 0);
    added.push_back(box);
  }
  EXPECT_LE(area.Count(), ChangedArea::kCapacity);
  for (const ChangedBox& b : added) {
    EXPECT_TRUE(Covered(area, b.left, b.top) && Covered(area, b.right - 1, b.bottom - 1)) << b.left << "," << b.top;
  }
}

// Once the list is full a box joins the last one at the usual slack even
// when asked for none, rather than the box elsewhere that would grow less.
TEST(ChangedArea, AFullListJoinsTheLastAtTheUsualSlack) {
  ChangedArea area;
  for (int i = 0; i < static_cast<int>(ChangedArea::kCapacity) - 2; ++i) {
    const int x = 200 + (i % 20) * 50, y = 200 + (i / 20) * 50;
    area.Add(x, y, x + 16, y + 8, 0);
  }
  area.Add(16, 16, 32, 24, 0);
  area.Add(0, 0, 16, 8, 0);
  ASSERT_EQ(area.Count(), ChangedArea::kCapacity);

  area.Add(16, 8, 32, 16, 0);
  EXPECT_EQ(area.Count(), ChangedArea::kCapacity);
  const ChangedBox& last = area[ChangedArea::kCapacity - 1];
  EXPECT_EQ(last.left, 0);
  EXPECT_EQ(last.top, 0);
  EXPECT_EQ(last.right, 32);
  EXPECT_EQ(last.bottom, 16);
  const ChangedBox& below = area[ChangedArea::kCapacity - 2];
  EXPECT_EQ(below.top, 16) << "the box below was grown instead";
}

}  // namespace
