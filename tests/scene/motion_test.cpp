// Motion tick by tick: gravity and the bounce, the right edge, the floor,
// the witches' re-entry and speed rule, and generator use per kind.
#include <gtest/gtest.h>

#include <vector>

#include "render/offscreen_surface.h"
#include "scene/frame_advance.h"
#include "scene_test_support.h"

namespace {

// A 100 x 100 image for the motion rules; the pixels are never read here.
BITMAPINFOHEADER imageHeader{40, 100, 100, 1, 8, BI_RGB, 10000, 0, 0, 256, 256};
const SpriteImage kImage{&imageHeader, 100, 100};

class Motion : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::LoadTablesOnce();
    saved = saverSettings;
    scene_test::SetFrame(1024, 768);
    ASSERT_EQ(offscreenSurface.bits, nullptr) << "these tests move figures without drawing them";
  }
  void TearDown() override {
    saverSettings = saved;
    scene_test::ResetScene();
  }
  SaverSettings saved{};
};

TEST_F(Motion, TheLanternFromRowMinus23BouncesForEverWithTheSameArc) {
  Hopper lantern{-1719, -23, 6, 0, 5};
  std::vector<int> bounceTicks;
  int highest = 1000;
  for (int tick = 1; tick <= 400; ++tick) {
    std::int16_t x = lantern.x;
    HopStep(lantern, kImage);
    if (lantern.y == 668 && lantern.dy < 0) {
      bounceTicks.push_back(tick);
      EXPECT_EQ(lantern.x, x) << "no sideways move on bounce tick " << tick;
      if (bounceTicks.size() == 1) {
        EXPECT_EQ(lantern.dy, -37);
      }
    } else {
      EXPECT_EQ(lantern.x, x + 6) << tick;
    }
    if (!bounceTicks.empty()) highest = std::min<int>(highest, lantern.y);
  }
  ASSERT_GE(bounceTicks.size(), 3u);
  EXPECT_EQ(bounceTicks[0], 37);
  for (std::size_t i = 1; i < bounceTicks.size(); ++i) EXPECT_EQ(bounceTicks[i] - bounceTicks[i - 1], 74) << i;
  EXPECT_EQ(highest, 2);
}

TEST_F(Motion, TheRightEdgeIsPassedOnlyBeyondR) {
  struct Case {
    std::int16_t xAfterMove;
    std::int16_t expected;
  };
  // In mid-air, moving down: R = 1024 stays, R + 1 comes back in at -w.
  const Case cases[] = {{1024, 1024}, {1025, -100}, {1023, 1023}};
  for (const Case& c : cases) {
    Hopper hopper{static_cast<std::int16_t>(c.xAfterMove - 5), 300, 5, 3, 0};
    HopStep(hopper, kImage);
    EXPECT_EQ(hopper.x, c.expected) << c.xAfterMove;
    EXPECT_EQ(hopper.y, 304);
    EXPECT_EQ(hopper.dy, 4);
  }
}

TEST_F(Motion, AFigureLyingOnTheFloorCreepsAndIsRelaunchedFromTheCorner) {
  Hopper hopper{900, 668, 6, 0, 0};
  std::vector<std::int16_t> xs;
  int relaunchTick = 0;
  for (int tick = 1; tick <= 60 && relaunchTick == 0; ++tick) {
    HopStep(hopper, kImage);
    if (hopper.x == 0 && hopper.y == 0) {
      relaunchTick = tick;
      EXPECT_EQ(hopper.dy, 0);
      break;
    }
    EXPECT_EQ(hopper.y, 668) << tick;
    EXPECT_EQ(hopper.dy, tick % 2 == 1 ? -1 : 0) << tick;
    xs.push_back(hopper.x);
  }
  // 900, 906, 906, 912, ... : 6 pixels on every second tick, until x would
  // reach 1026 on a tick with dy = 0.
  ASSERT_EQ(relaunchTick, 42);
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 900 + 6 * static_cast<int>((i + 1) / 2)) << i;
  EXPECT_EQ(xs.back(), 1020);
  // From the corner it falls the whole frame and bounces high.
  for (int tick = 0; tick < 40; ++tick) HopStep(hopper, kImage);
  EXPECT_LT(hopper.dy, -20);
}

TEST_F(Motion, AFigureStartingBelowTheFloorEndsUpLyingOnIt) {
  Hopper hopper{0, 700, 4, 0, 0};
  HopStep(hopper, kImage);
  EXPECT_EQ(hopper.y, 668);
  EXPECT_EQ(hopper.dy, -1);
  EXPECT_EQ(hopper.x, 0);
  HopStep(hopper, kImage);
  EXPECT_EQ(hopper.y, 668);
  EXPECT_EQ(hopper.dy, 0);
  EXPECT_EQ(hopper.x, 4);
}

class WitchMotion : public Motion {
 protected:
  // One witch moved by one tick, with no other figure.
  Flyer Tick(Flyer witch, std::int16_t moon) {
    saverSettings = scene_test::Settings(0, 0, 1, moon);
    witches[0] = witch;
    ComposeFrame();
    return witches[0];
  }
};

TEST_F(WitchMotion, SheReentersOnlyWhenWhollyPastTheLeftEdge) {
  // After the move x + w is 0: still there.
  Flyer stays = Tick(Flyer{-97, 300, 3, 0}, 3);
  EXPECT_EQ(stays.x, -100);
  EXPECT_EQ(stays.y, 300);
  // x + w = -1: three values are drawn, in order x, y, speed.
  scene::srand(777);
  Flyer enters = Tick(Flyer{-98, 300, 3, 0}, 3);
  scene::srand(777);
  std::int16_t x = static_cast<std::int16_t>(scene::rand() % 1000 + 1280);
  std::int16_t y = static_cast<std::int16_t>(scene::rand() % 400 + 100);
  std::int16_t speed = static_cast<std::int16_t>(scene::rand() % 4 + 2);
  EXPECT_EQ(enters.x, x);
  EXPECT_EQ(enters.y, y);
  // Re-entered beyond 600 with a moon: she keeps the drawn speed.
  EXPECT_EQ(enters.speed, speed);
}

TEST_F(WitchMotion, SpeedGrowsLeftOf600OrWithNoMoonWhenXIsNoMultipleOf50) {
  struct Case {
    std::int16_t moon;
    std::int16_t xAfterMove;
    std::int16_t speed;  // after the tick, from 3
  };
  const Case cases[] = {{3, 650, 3}, {3, 599, 4}, {3, 550, 3}, {1, 601, 3},
                        {0, 651, 4}, {0, 650, 3}, {0, 1203, 4}, {2, -37, 4}};
  for (const Case& c : cases) {
    Flyer after = Tick(Flyer{static_cast<std::int16_t>(c.xAfterMove + 3), 300, 3, 0}, c.moon);
    EXPECT_EQ(after.x, c.xAfterMove);
    EXPECT_EQ(after.speed, c.speed) << "moon " << c.moon << " x " << c.xAfterMove;
  }
}

TEST_F(WitchMotion, ACountOfZeroMovesNothingAndDrawsNothingFromTheGenerator) {
  saverSettings = scene_test::Settings(0, 0, 0, 0);
  witches[0] = Flyer{-500, 300, 3, 0};
  lanterns[0] = Hopper{10, 10, 1, 0, 0};
  pumpkins[0] = Hopper{10, 10, 1, 0, 0};
  scene::srand(99);
  ComposeFrame();
  EXPECT_EQ(scene::GeneratorState(), 99u);
  EXPECT_EQ(witches[0].x, -500);
  EXPECT_EQ(lanterns[0].x, 10);
  EXPECT_EQ(pumpkins[0].x, 10);
}

TEST_F(WitchMotion, AWitchFrequencyOfZeroDoesNotDivide) {
  saverSettings = scene_test::Settings(0, 0, 1, 3);
  saverSettings.witchFrequency = 0;
  witches[0] = Flyer{-200, 300, 3, 0};
  ComposeFrame();
  EXPECT_EQ(witches[0].x, 1280);
}

}  // namespace
