// The GIF writer on made-up screens: which rectangle each frame stores, how
// delays carry their remainders and grow over screens with no change, how
// colours map back to palette indices, and that a file is only ever complete
// or absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/gif_animation.h"
#include "platform/backend/headless/palette_lookup.h"
#include "platform/backend/headless/replacement_file.h"
#include "tests/support/gif_decoding.h"
#include "tests/support/temp_profile.h"

namespace {

using gourdlight::testing::DecodedGif;
using gourdlight::testing::DecodeGif;

// Most tests send small screens through Record, which writes them with GifAnimation into a
// ReplacementFile, commits it and decodes the result, so they judge the finished file and not the
// writer's state. Screens hold colours, not indices, and the grey palette links the two. The later
// tests take PaletteLookup and ReplacementFile on their own, and the last one writes to a device
// that is always full.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Index i shows colour i * 0x010101 (a grey ramp), except that 200 repeats 7.
platform::GifFile::Palette GreyPalette() {
  platform::GifFile::Palette palette;
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<std::uint32_t>(i) * 0x010101u;
  // The repeat gives the lookup two indices to choose from for 0x070707 and leaves 0xC8C8C8
  // without an entry of its own.
  palette[200] = palette[7];
  return palette;
}

// Starts black, which is index 0. Fill checks no bounds, so a rectangle has to lie within the 40 x
// 30 pixels.
struct Screen {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0);
  Screen& Fill(int left, int top, int width, int height, int index) {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) pixels[y * kWidth + x] = static_cast<std::uint32_t>(index) * 0x010101u;
    }
    // Returning the screen lets fills be chained. On a temporary the reference lasts only to the
    // end of the full expression, so callers copy the result or use it at once.
    return *this;
  }
};

struct Step {
  Screen screen;
  std::uint64_t durationMs;
};

// The order matters: Close ends the animation while the stream is still open, Commit puts the file
// under its own name, and only then can DecodeGif find it by path. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
DecodedGif Record(const std::string& path, const std::vector<Step>& steps, bool whole = false) {
  platform::ReplacementFile file(path);
  platform::GifAnimation animation;
  platform::GifAnimation::Options options;
  options.storeWholeFrames = whole;
  EXPECT_TRUE(animation.Open(file.File(), kWidth, kHeight, GreyPalette(), options));
  for (const Step& step : steps) EXPECT_TRUE(animation.AddScreen(step.screen.pixels.data(), step.durationMs));
  EXPECT_TRUE(animation.Close());
  EXPECT_TRUE(file.Commit());
  return DecodeGif(path);
}

class GifAnimationTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return scratch_.PathOf(name); }
  gourdlight::testing::TempProfile scratch_;
};

TEST_F(GifAnimationTest, EachFrameStoresTheBoundingBoxOfWhatChanged) {
  const Screen first = Screen().Fill(0, 0, kWidth, kHeight, 3);
  const Screen second = Screen(first).Fill(5, 4, 2, 2, 9).Fill(30, 20, 1, 3, 11);
  const Screen third = Screen(second).Fill(39, 29, 1, 1, 12);
  const DecodedGif gif = Record(PathOf("boxes.gif"), {{first, 50}, {second, 50}, {third, 50}});
  ASSERT_TRUE(gif.read);
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_TRUE(gif.loopsForever);
  const platform::GifFile::Palette palette = GreyPalette();
  // The file's table holds all 256 entries in palette order, the repeated grey at 200 included.
  EXPECT_EQ(gif.colours, std::vector<std::uint32_t>(palette.begin(), palette.end()));
  struct Box {
    int left, top, width, height;
  };
  // The two patches of the second screen share one box: columns 5 to 30 make 26 and rows 4 to 22
  // make 19. The third screen changes only the last pixel.
  const Box expected[] = {{0, 0, kWidth, kHeight}, {5, 4, 26, 19}, {39, 29, 1, 1}};
  const Screen* screens[] = {&first, &second, &third};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(gif.frames[k].left, expected[k].left);
    EXPECT_EQ(gif.frames[k].top, expected[k].top);
    EXPECT_EQ(gif.frames[k].width, expected[k].width);
    EXPECT_EQ(gif.frames[k].height, expected[k].height);
    // Delays count hundredths of a second, so 50 ms is 5.
    EXPECT_EQ(gif.frames[k].delay, 5);
    // Pixels outside a frame's box have to come from the frames before it, so this also shows that
    // the box left out nothing that changed.
    EXPECT_EQ(gif.Composed(k), screens[k]->pixels);
  }
}

TEST_F(GifAnimationTest, DelaysCarryTheirRemaindersAndGrowOverUnchangedScreens) {
  const Screen a = Screen().Fill(0, 0, 4, 4, 1);
  const Screen b = Screen().Fill(0, 0, 4, 4, 2);
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> delays;
  };
  // A delay is the end of a frame less its start, each cut to whole hundredths. With 15 ms steps
  // the ends 15, 30, 45 and 60 ms become 1, 3, 4 and 6, hence 1, 2, 1, 2. Equal neighbours are
  // added up first: 50 + 50 ms gives 10, and 50 + 30 ms gives 8.
  const Case cases[] = {
      // 0, 33, 66, 99 ms start in the hundredths 0, 3, 6, 9.
      {"a third of a tenth", {{a, 33}, {b, 33}, {a, 33}, {b, 33}}, {3, 3, 3, 4}},
      {"one and a half hundredths", {{a, 15}, {b, 15}, {a, 15}, {b, 15}}, {1, 2, 1, 2}},
      {"no change lengthens the frame before", {{a, 50}, {a, 50}, {b, 50}, {b, 30}, {a, 20}}, {10, 8, 2}},
      // 600 s, then 60 s more would pass the longest delay: one unchanged pixel carries the time.
      {"past the longest delay", {{a, 600'000}, {a, 60'000}, {b, 10}}, {60000, 6000, 1}},
      {"a zero duration", {{a, 0}, {b, 50}}, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case writes to the same path, so each commit also replaces the file of the case
    // before.
    const DecodedGif gif = Record(PathOf("delays.gif"), c.steps);
    ASSERT_TRUE(gif.read);
    std::vector<int> delays;
    for (const auto& frame : gif.frames) delays.push_back(frame.delay);
    EXPECT_EQ(delays, c.delays);
  }
  // Index 3 is the case past the longest delay and has to follow any change in the order of the
  // table. GIF keeps a delay in 16 bits, at most 65535, and 60000 + 6000 would exceed that.
  const DecodedGif overflow = Record(PathOf("overflow.gif"), cases[3].steps);
  ASSERT_EQ(overflow.frames.size(), 3u);
  EXPECT_EQ(overflow.frames[1].width * overflow.frames[1].height, 1);
  EXPECT_EQ(overflow.Composed(1), a.pixels);
}

TEST_F(GifAnimationTest, WholeFramesStoreEveryScreenEntire) {
  const Screen a = Screen().Fill(0, 0, 4, 4, 1);
  // The second screen equals the first and still gets a frame of its own, where the default
  // options would lengthen the frame before.
  const DecodedGif gif = Record(PathOf("whole.gif"), {{a, 50}, {a, 50}, {Screen(a).Fill(9, 9, 1, 1, 5), 50}}, true);
  ASSERT_EQ(gif.frames.size(), 3u);
  for (const auto& frame : gif.frames) EXPECT_EQ(frame.width * frame.height, kWidth * kHeight);
}

TEST(PaletteLookup, FindsTheFirstIndexOfAColourAndTheNearestForOthers) {
  platform::PaletteLookup lookup(GreyPalette());
  EXPECT_EQ(lookup.IndexOf(0x000000), 0);
  EXPECT_EQ(lookup.IndexOf(0xFFFFFF), 255);
  EXPECT_EQ(lookup.IndexOf(0x070707), 7) << "200 repeats 7; the first one counts";
  EXPECT_EQ(lookup.IndexOf(0xC8C8C8), 199) << "200's own grey is nowhere: 199 and 201 are as near, the first wins";
  // No grey matches; 0x20 is the middle of the three channels, 16 away from red and blue and equal
  // to green.
  EXPECT_EQ(lookup.IndexOf(0x102030), 0x20);
  EXPECT_EQ(lookup.IndexOf(0x102030), 0x20) << "the same answer the second time";
}

TEST(ReplacementFile, OnlyACommittedFileAppearsAndUnderItsOwnName) {
  const gourdlight::testing::TempProfile scratch;
  const std::string target = scratch.PathOf("picture.gif");
  {
    platform::ReplacementFile abandoned(target);
    ASSERT_NE(abandoned.File(), nullptr);
    // Never committed, so leaving the scope has to remove the temporary file and create nothing
    // under the target's name.
    std::fputs("half", abandoned.File());
    EXPECT_TRUE(std::filesystem::exists(abandoned.TemporaryPath()));
    // A temporary file beside its target keeps the final replacement within one directory.
    EXPECT_EQ(std::filesystem::path(abandoned.TemporaryPath()).parent_path(), scratch.Directory());
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Directory()));

  scratch.WriteFile("picture.gif", "old");
  platform::ReplacementFile file(target);
  // The text may still sit in the stream's buffer, so Commit has to flush it before the file is
  // read below.
  std::fputs("new", file.File());
  EXPECT_EQ(scratch.ReadFile("picture.gif"), "old") << "the old file stays whole until the new one is";
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(scratch.ReadFile("picture.gif"), "new");
  // One entry means that the temporary name is gone too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Directory()), {}), 1);

  // A failed open shows as a null stream with the system's error text, and Commit on it returns
  // false.
  platform::ReplacementFile intoNowhere(scratch.PathOf("missing/picture.gif"));
  EXPECT_EQ(intoNowhere.File(), nullptr);
  EXPECT_EQ(intoNowhere.Error(), "No such file or directory");
  EXPECT_FALSE(intoNowhere.Commit());
  platform::ReplacementFile ontoADirectory(scratch.Directory());
  EXPECT_EQ(ontoADirectory.File(), nullptr);
  EXPECT_EQ(ontoADirectory.Error(), "Is a directory");
}

TEST(GifAnimationFull, AFullDiskFailsTheAnimation) {
  // Every write that reaches this device fails for lack of space, but stdio buffers, so the
  // failure may surface only some screens later or in Close.
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  platform::GifAnimation animation;
  const Screen screen = Screen().Fill(0, 0, kWidth, kHeight, 77);
  bool ok = animation.Open(full, kWidth, kHeight, GreyPalette(), {});
  for (int i = 0; ok && i < 200; ++i) {
    // Each screen differs from the one before, so none is merged away and output keeps coming. The
    // temporary screen lives until AddScreen returns.
    ok = animation.AddScreen(Screen(screen).Fill(i % kWidth, 0, 1, 1, i).pixels.data(), 50);
  }
  if (ok) ok = animation.Close();
  // The stream belongs to the caller and is closed here, after the animation has finished with it.
  std::fclose(full);
  EXPECT_FALSE(ok);
}

}  // namespace
