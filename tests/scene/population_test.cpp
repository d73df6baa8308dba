// The placement of every figure: the worked examples, the 16-bit wraps, the
// witch band and the generator use of each kind.
#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace {

// A test may overwrite saverSettings freely, because SetUp copies it and TearDown puts the copy
// back before the scene is reset. The frame is not set here: a test that places figures calls
// SetFrame itself, before PopulateScene reads the height.
class Population : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::LoadTablesOnce();
    saved = saverSettings;
    // Any clock: figure 0 of every kind is seeded with 0 whatever it says.
    platform::SetCalendarClockForTesting(1766400000);
  }
  void TearDown() override {
    saverSettings = saved;
    scene_test::ResetScene();
  }
  SaverSettings saved{};
};

// The numbers in the tests below rest on this size: the spread S is 100 x count, and the divisor L
// is the frame height less 100 and 10.
TEST_F(Population, TheSpritesThatComeWithTheSaverAreAHundredPixelsSquare) {
  for (const SpriteImage& entry : lanternImages) {
    ASSERT_NE(entry.dib, nullptr);
    EXPECT_EQ(entry.width, 100);
    EXPECT_EQ(entry.height, 100);
  }
  for (const SpriteImage& entry : pumpkinImages) ASSERT_NE(entry.dib, nullptr);
  ASSERT_NE(witchImages[0].dib, nullptr);
}

TEST_F(Population, LanternZeroWithMixtureOnFramesOfTwoHeights) {
  struct Case {
    std::int16_t height;
    std::int16_t y;
  };
  // Only the row follows the height. The x is the same in both cases, since 7719 mod (100 x 20) =
  // 1719 has no height in it.
  const Case cases[] = {{768, -23}, {480, 345}};
  for (const Case& c : cases) {
    scene_test::SetFrame(1024, c.height);
    saverSettings = scene_test::Settings(20, 20, 1);
    PopulateScene();
    EXPECT_EQ(lanterns[0].image, 5) << c.height;
    EXPECT_EQ(lanterns[0].x, -1719) << c.height;
    EXPECT_EQ(lanterns[0].y, c.y) << c.height;
    EXPECT_EQ(lanterns[0].dx, 6) << c.height;
    EXPECT_EQ(lanterns[0].dy, 0) << c.height;
    EXPECT_EQ(pumpkins[0].image, 3) << c.height;
  }
}

TEST_F(Population, AnEnergyGivesTheStartRowsStepByStep) {
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(4, 4, 0);
  saverSettings.lanternEnergy = 100;
  saverSettings.pumpkinEnergy = -660;
  PopulateScene();
  // (100 - 768) / 50 = -13 with the fraction cut off towards zero, so lantern i starts at 100 - 13
  // x i.
  const std::int16_t lanternRows[] = {100, 87, 74, 61};
  // (-660 - 768) / 50 = -28: each further pumpkin starts 28 rows higher.
  const std::int16_t pumpkinRows[] = {-660, -688, -716, -744};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lanterns[i].y, lanternRows[i]) << i;
    EXPECT_EQ(pumpkins[i].y, pumpkinRows[i]) << i;
    EXPECT_EQ(lanterns[i].dy, 0);
  }
}

TEST_F(Population, WitchZeroByMoonSize) {
  struct Case {
    std::int16_t moon;
    std::int16_t y;
    std::int16_t low, high;
  };
  // The rows fit low + 7719 % (high - low): 100 + 119, 150 + 19, and 600 + 219 for the medium
  // case, where low lies above high. There the divisor is -300, and the C++ remainder keeps the
  // sign of 7719, so the witch starts below the band's low value instead of inside it.
  const Case cases[] = {{0, 219, 100, 500}, {1, 169, 150, 250}, {2, 819, 600, 300}, {3, 219, 100, 500}};
  for (const Case& c : cases) {
    // Moon 0 leaves the band as it finds it, so each case starts from a reset scene and not from
    // the band of the case before.
    scene_test::ResetScene();
    platform::SetCalendarClockForTesting(1766400000);
    scene_test::SetFrame(1024, 768);
    saverSettings = scene_test::Settings(0, 0, 2, c.moon);
    PopulateScene();
    EXPECT_EQ(witches[0].x, 2280) << c.moon;
    EXPECT_EQ(witches[0].y, c.y) << c.moon;
    EXPECT_EQ(witches[0].speed, 4) << c.moon;
    EXPECT_EQ(witches[0].image, 0) << c.moon;
    EXPECT_EQ(witches[1].x, 2380) << "one image width further";
    EXPECT_EQ(witchBandLow, c.low) << c.moon;
    EXPECT_EQ(witchBandHigh, c.high) << c.moon;
  }
}

// S is kept in 16 signed bits, so 655 x 100 = 65500 becomes -36 and 656 x 100 = 65600 becomes 64.
// The remainders of 7719 are then 7719 for 32700, 15 for -36, 39 for 64 and 19 for 100. A wider
// type for S would change where the figures start.
TEST_F(Population, TheSpreadWrapsPast32767) {
  struct Case {
    std::int16_t count;
    std::int16_t x;  // lantern 0: -(7719 mod S)
  };
  // S = 100 x count: 32700, then -36 (65500 wrapped), then 64.
  const Case cases[] = {{327, -7719}, {655, -15}, {656, -39}, {1, -19}};
  for (const Case& c : cases) {
    scene_test::SetFrame(1024, 768);
    saverSettings = scene_test::Settings(c.count, 0, 0);
    PopulateScene();
    EXPECT_EQ(lanterns[0].x, c.x) << c.count;
  }
}

// The clock is a multiple of 65536, so its low 16 bits are 0 and so is each figure's multiple of
// them. With equal draws only the index tells the lanterns apart: lantern 3 stands at -1719 - 3 =
// -1722.
TEST_F(Population, ClockLowBitsZeroGiveEveryFigureSeedZero) {
  platform::SetCalendarClockForTesting(65536 * 27000);
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(20, 20, 3);
  PopulateScene();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(lanterns[i].image, 5) << i;
    EXPECT_EQ(lanterns[i].dx, 6) << i;
    EXPECT_EQ(lanterns[i].y, -23) << i;
    EXPECT_EQ(lanterns[i].x, -1719 - i) << i;
    EXPECT_EQ(pumpkins[i].image, 3) << i;
  }
  for (int j = 0; j < 3; ++j) EXPECT_EQ(witches[j].y, 219) << j;
}

TEST_F(Population, SeedsDependOnTheClockModulo32767) {
  // t = 40000: lantern 1 is seeded with 40000 mod 32767 = 7233, lantern 2 with 80000 mod 32767 = 14466.
  platform::SetCalendarClockForTesting(40000);
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(3, 0, 0);
  // With a set energy the row is computed and not drawn, which leaves image, x and dx for the
  // replay below, in that order.
  saverSettings.lanternEnergy = 50;
  PopulateScene();
  const std::uint16_t seeds[] = {0, 7233, 14466};
  for (int i = 0; i < 3; ++i) {
    scene::srand(seeds[i]);
    std::int16_t image = static_cast<std::int16_t>(scene::rand() % 11);
    // The index is added before the sign is turned, and 300 is S for three lanterns.
    std::int16_t x = static_cast<std::int16_t>(-((scene::rand() % 300) + i));
    std::int16_t dx = static_cast<std::int16_t>(scene::rand() % 16 + 1);
    EXPECT_EQ(lanterns[i].image, image) << i;
    EXPECT_EQ(lanterns[i].x, x) << i;
    EXPECT_EQ(lanterns[i].dx, dx) << i;
  }
}

TEST_F(Population, CountsOfZeroDrawNothingFromTheGenerator) {
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(0, 0, 0);
  scene::srand(1234);
  PopulateScene();
  EXPECT_EQ(scene::GeneratorState(), 1234u);
  // One pumpkin with Mixture draws six values from seed 0; one witch draws three.
  struct Case {
    std::int16_t pumpkins, witches;
    int draws;
  };
  const Case cases[] = {{1, 0, 6}, {0, 1, 3}};
  for (const Case& c : cases) {
    saverSettings = scene_test::Settings(0, c.pumpkins, c.witches);
    PopulateScene();
    // The state has to be read before srand(0) replaces it. The lone figure is number 0 and so has
    // seed 0, which lets a replay of the expected draws end in the same state.
    std::uint32_t after = scene::GeneratorState();
    scene::srand(0);
    for (int i = 0; i < c.draws; ++i) scene::rand();
    EXPECT_EQ(after, scene::GeneratorState()) << c.pumpkins << "/" << c.witches;
  }
}

// Images of other sizes or a frame 110 pixels high make a divisor 0; the
// placement then takes the remainder as 0 instead of dividing.
TEST_F(Population, ZeroDivisorsGiveZeroRemainders) {
  scene_test::SetFrame(1024, 110);  // L = 110 - 100 - 10 = 0
  saverSettings = scene_test::Settings(1, 0, 1, 0);
  witchBandLow = witchBandHigh = 300;  // no moon leaves the band as it is: width 0
  PopulateScene();
  EXPECT_EQ(lanterns[0].image, 5);
  EXPECT_EQ(witches[0].y, 300);
  // Without images (all widths 0) S is 0 and every x is -i.
  SpriteImage saved[kLanternImageCount];
  // This array hides the fixture's member of the same name; TearDown still restores the settings
  // from the member. The fixture keeps no copy of the image table, so the test puts it back itself
  // at the end.
  std::copy(std::begin(lanternImages), std::end(lanternImages), saved);
  for (SpriteImage& entry : lanternImages) entry = SpriteImage{nullptr, 0, 0};
  scene_test::SetFrame(1024, 768);
  saverSettings = scene_test::Settings(3, 0, 0);
  PopulateScene();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lanterns[i].x, -i) << i;
  std::copy(std::begin(saved), std::end(saved), lanternImages);
}

}  // namespace
