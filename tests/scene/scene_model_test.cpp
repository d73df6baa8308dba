// The scene's generator and its safe 16-bit remainder and quotient.
#include <gtest/gtest.h>

#include <vector>

#include "scene/scene_model.h"

namespace {

// For seed 0 the first step makes the state 2531011, whose upper 16 bits are 38, the first value
// listed. Each case seeds afresh, so its values do not depend on the case before.
TEST(SceneGenerator, GivesTheKnownSequences) {
  struct Case {
    std::uint16_t seed;
    std::vector<std::int16_t> values;
  };
  const Case cases[] = {{0, {38, 7719, 21238, 2437, 8855, 11797}}, {1, {41, 18467, 6334, 26500}}};
  for (const Case& c : cases) {
    scene::srand(c.seed);
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(scene::rand(), c.values[i]) << c.seed << " #" << i;
  }
}

TEST(SceneGenerator, SeedIsWidenedWithZerosAndResultsStayBelow32768) {
  // Widened with its sign instead, this seed would become 0xFFFFFFFF.
  scene::srand(0xFFFF);
  EXPECT_EQ(scene::GeneratorState(), 0xFFFFu);
  for (int i = 0; i < 10000; ++i) {
    std::int16_t value = scene::rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
  }
  // The state is the whole 32-bit value: one step from 0xFFFF.
  scene::srand(0xFFFF);
  scene::rand();
  // The product passes 32 bits, so the unsigned arithmetic drops the carry and the state comes to
  // 1142971078.
  EXPECT_EQ(scene::GeneratorState(), 0xFFFFu * 214013u + 2531011u);
}

TEST(SceneArithmetic, RemainderAndQuotientTruncateTowardZeroAndTreatZeroAsZero) {
  struct Case {
    std::int16_t a, b, remainder, quotient;
  };
  // A zero divisor gives 0 for both results, and -32768 / -1, which is 32768, wraps to -32768.
  const Case cases[] = {{7719, 400, 119, 19},   {7719, -300, 219, -25}, {-7, 2, -1, -3},      {7, -2, 1, -3},
                        {-668, 50, -18, -13},   {5, 0, 0, 0},           {-32768, -1, 0, -32768}, {0, 7, 0, 0},
                        {21238, 1536, 1270, 13}};
  for (const Case& c : cases) {
    EXPECT_EQ(scene::Remainder(c.a, c.b), c.remainder) << c.a << " % " << c.b;
    EXPECT_EQ(scene::Quotient(c.a, c.b), c.quotient) << c.a << " / " << c.b;
  }
  // Only the low 16 bits count, read as signed: 65500 - 65536 = -36.
  EXPECT_EQ(Wrap16(65500), -36);
  EXPECT_EQ(Wrap16(32768), -32768);
  EXPECT_EQ(Wrap16(-32769), 32767);
}

TEST(SceneArithmetic, AMissingImageMeasuresZero) {
  // The null pointer outweighs the 100 by 100 stored beside it.
  SpriteImage missing{nullptr, 100, 100};
  EXPECT_EQ(scene::EntryWidth(missing), 0);
  EXPECT_EQ(scene::EntryHeight(missing), 0);
}

}  // namespace
