// The rectangle helpers, on 16-bit coordinates.
#include <gtest/gtest.h>

#include "platform/user/user.h"

namespace {

TEST(UserRectangles, IntersectionAndUnion) {
  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT intersection, unionRect;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // edges touch only
      {{-5, -5, 5, 5}, {-1, -1, 1, 1}, TRUE, {-1, -1, 1, 1}, {-5, -5, 5, 5}},
      {{0, 0, 0, 0}, {2, 2, 4, 4}, FALSE, {0, 0, 0, 0}, {2, 2, 4, 4}},         // an empty one adds nothing
  };
  for (const Case& c : cases) {
    RECT result{1, 1, 1, 1};
    EXPECT_EQ(IntersectRect(&result, &c.a, &c.b), c.intersects);
    EXPECT_EQ(EqualRect(&result, &c.intersection), TRUE) << result.left << "," << result.top;
    UnionRect(&result, &c.a, &c.b);
    EXPECT_EQ(EqualRect(&result, &c.unionRect), TRUE) << result.right << "," << result.bottom;
  }
}

TEST(UserRectangles, PointsOffsetsAndInsets) {
  RECT rect{};
  SetRect(&rect, 10, 20, 30, 40);
  EXPECT_EQ(PtInRect(&rect, POINT{10, 20}), TRUE);
  EXPECT_EQ(PtInRect(&rect, POINT{30, 39}), FALSE);  // the right and bottom edges lie outside
  OffsetRect(&rect, -10, 5);
  const RECT moved{0, 25, 20, 45};
  EXPECT_EQ(EqualRect(&rect, &moved), TRUE);
  InflateRect(&rect, 2, -3);
  const RECT inflated{-2, 28, 22, 42};
  EXPECT_EQ(EqualRect(&rect, &inflated), TRUE);
  SetRectEmpty(&rect);
  EXPECT_EQ(IsRectEmpty(&rect), TRUE);
  // Offsets wrap at 16 bits, as the old coordinates did.
  SetRect(&rect, 32760, 0, 32767, 1);
  OffsetRect(&rect, 10, 0);
  EXPECT_EQ(rect.left, -32766);
  EXPECT_EQ(IsRectEmpty(&rect), FALSE);
}

}  // namespace
