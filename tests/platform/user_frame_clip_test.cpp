// A bordered child that sticks out of its parent: the part of its frame
// that shows is drawn, and the parts that fall outside the parent are left
// out without a write beyond the window's pixels.
#include <gtest/gtest.h>

#include "tests/platform/user_test_support.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kTeal = 0x008080;

class FrameClipTest : public user_test::WindowTest {};

TEST_F(FrameClipTest, ABorderedChildPastItsParentsEdgeIsClipped) {
  struct Case {
    const char* name;
    int x, y, width, height;  // of the child, in the parent's client area
    int borderX, borderY;     // a point of the frame that shows, in the parent's client area
  };
  // The parent's client area is 100 x 80.  Each child has one or two sides
  // of its frame beyond the parent's right or bottom edge (or both).
  const Case cases[] = {
      {"past the right edge", 80, 10, 50, 20, 80, 15},
      {"past the bottom edge", 10, 70, 20, 30, 15, 70},
      {"past both edges", 90, 70, 40, 40, 90, 75},
      {"left of and above the parent", -20, -10, 40, 30, 19, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND parent = Popup(200, 150, 100, 80);
    const HWND child = Child(parent, 1, c.x, c.y, c.width, c.height, WS_CHILD | WS_BORDER | WS_VISIBLE);
    ASSERT_NE(child, 0);
    RunUntilIdle();
    EXPECT_EQ(PixelAt(200 + c.borderX, 150 + c.borderY), kBlack);
    EXPECT_EQ(PixelAt(200 + 50, 150 + 45), kWhite);  // the parent, beside the child
    EXPECT_EQ(PixelAt(200 + 100, 150 + 40), kTeal);  // just past the parent: the desktop
    EXPECT_EQ(PixelAt(200 + 40, 150 + 80), kTeal);
    DestroyWindow(parent);
    RunUntilIdle();
  }
}

}  // namespace
