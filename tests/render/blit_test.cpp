// The transparent blit against a plain byte-by-byte model, in both surface
// row orders, for the reference row copier and for the run copy the scene
// uses (through its moves when a sprite lies wholly inside, through its runs
// when it reaches past an edge); then the edge cases one by one.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "render/transparent_blit.h"
#include "render/transparent_blit_spans.h"

namespace {

constexpr BYTE kKey = KeyColour;

// An 8-bit DIB in one block: header, 256 colours, rows padded to 4 bytes.
struct Dib {
  std::vector<std::uint8_t> block;
  int width, height, stride;
  bool topDown;
  Dib(int w, int h, bool topDownRows = false)
      : block(40 + 1024 + static_cast<std::size_t>((w + 3) & ~3) * h), width(w), height(h), stride((w + 3) & ~3),
        topDown(topDownRows) {
    BITMAPINFOHEADER header{40, w, topDownRows ? -h : h, 1, 8, BI_RGB, 0, 0, 0, 256, 256};
    header.biSizeImage = static_cast<DWORD>(stride * h);
    std::memcpy(block.data(), &header, sizeof header);
  }
  BITMAPINFOHEADER* Info() { return reinterpret_cast<BITMAPINFOHEADER*>(block.data()); }
  std::uint8_t* Pixels() { return block.data() + 40 + 1024; }
  // Frame row y (0 at the top).
  std::uint8_t& At(int x, int y) {
    return Pixels()[static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride + x];
  }
};

// The rule itself: every sprite pixel that is on the surface and not the
// key replaces the surface pixel under it.
void ModelBlit(Dib& surface, Dib& sprite, int x, int y) {
  for (int sy = 0; sy < sprite.height; ++sy) {
    for (int sx = 0; sx < sprite.width; ++sx) {
      int fx = x + sx, fy = y + sy;
      if (fx < 0 || fy < 0 || fx >= surface.width || fy >= surface.height) continue;
      std::uint8_t value = sprite.At(sx, sy);
      if (value != kKey) surface.At(fx, fy) = value;
    }
  }
}

void FillRandom(Dib& dib, std::mt19937& random, int keyPercent) {
  std::uniform_int_distribution<int> percent(0, 99), value(0, 254);
  for (int y = 0; y < dib.height; ++y)
    for (int x = 0; x < dib.width; ++x) dib.At(x, y) = percent(random) < keyPercent ? kKey : value(random);
}

// Rows of alternating key and opaque runs of 1 to `longest` bytes, so that
// every move size and every cut of a run comes up.  The row padding stays 0,
// an opaque value, which a copy must never take.
void FillRuns(Dib& dib, std::mt19937& random, int longest) {
  std::uniform_int_distribution<int> length(1, longest), value(0, 254), coin(0, 1);
  for (int y = 0; y < dib.height; ++y) {
    bool opaque = coin(random) != 0;
    for (int x = 0; x < dib.width; opaque = !opaque) {
      for (int n = length(random); n > 0 && x < dib.width; --n, ++x) {
        dib.At(x, y) = opaque ? static_cast<std::uint8_t>(value(random)) : kKey;
      }
    }
  }
}

enum class Path { RowCopier, Runs };

void Blit(Path path, Dib& surface, Dib& sprite, int x, int y) {
  if (path == Path::RowCopier) {
    BlitTransparent(surface.Info(), surface.Pixels(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    sprite.Pixels(), sprite.Info(), kKey);
  } else {
    SpriteSpans spans;
    ASSERT_TRUE(BuildSpriteSpans(spans, sprite.block.data(), sprite.Info(), sprite.Pixels(), kKey));
    BlitSpans(surface.Info(), surface.Pixels(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
              sprite.Pixels(), spans);
  }
}

struct Placement {
  const char* what;
  int x, y;
};

// Each placement of `sprite` on a fresh surface filled with `fill`, in both
// row orders, against the model.
void ExpectPlacementsMatchTheModel(Path path, Dib& sprite, int width, int height, std::uint8_t fill,
                                   std::initializer_list<Placement> placements) {
  for (bool topDown : {false, true}) {
    for (const Placement& placement : placements) {
      Dib actual(width, height, topDown), expected(width, height, topDown);
      std::fill(actual.Pixels(), actual.Pixels() + actual.stride * height, fill);
      expected.block = actual.block;
      ModelBlit(expected, sprite, placement.x, placement.y);
      Blit(path, actual, sprite, placement.x, placement.y);
      EXPECT_EQ(actual.block, expected.block) << placement.what << (topDown ? " top-down" : " bottom-up");
    }
  }
}

class BlitPaths : public ::testing::TestWithParam<Path> {};

TEST_P(BlitPaths, RandomCasesMatchTheByteModelInBothRowOrders) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> smallSide(1, 7), side(1, 120), keyPercent(0, 100);
  for (int n = 0; n < 3000; ++n) {
    bool topDown = (n & 1) != 0;
    int surfaceWidth = n % 5 == 0 ? smallSide(random) : side(random);
    int surfaceHeight = side(random);
    int spriteWidth = n % 3 == 0 ? smallSide(random) : side(random);
    int spriteHeight = side(random);
    Dib sprite(spriteWidth, spriteHeight);
    FillRandom(sprite, random, keyPercent(random));
    Dib actual(surfaceWidth, surfaceHeight, topDown), expected(surfaceWidth, surfaceHeight, topDown);
    FillRandom(actual, random, 0);
    expected.block = actual.block;
    std::uniform_int_distribution<int> px(-spriteWidth - 10, surfaceWidth + 10), py(-spriteHeight - 10, surfaceHeight + 10);
    int x = px(random), y = py(random);
    ModelBlit(expected, sprite, x, y);
    Blit(GetParam(), actual, sprite, x, y);
    ASSERT_EQ(actual.block, expected.block) << "case " << n << ": surface " << surfaceWidth << "x" << surfaceHeight
                                            << (topDown ? " top-down" : " bottom-up") << ", sprite " << spriteWidth
                                            << "x" << spriteHeight << " at " << x << "," << y;
  }
}

TEST_P(BlitPaths, RunStructuredSpritesMatchTheByteModelInsideAndAcrossTheEdges) {
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> spriteSide(1, 150), surfaceSide(1, 320), longest(1, 80), percent(0, 99);
  for (int n = 0; n < 2000; ++n) {
    bool topDown = (n & 1) != 0;
    Dib sprite(spriteSide(random), spriteSide(random) % 60 + 1);
    FillRuns(sprite, random, longest(random));
    Dib actual(surfaceSide(random), surfaceSide(random) % 120 + 1, topDown);
    Dib expected(actual.width, actual.height, topDown);
    FillRandom(actual, random, 0);
    expected.block = actual.block;
    int x, y;
    // Most sprites that fit are put wholly inside, the others anywhere across or beyond the edges.
    if (sprite.width <= actual.width && sprite.height <= actual.height && percent(random) < 60) {
      x = std::uniform_int_distribution<int>(0, actual.width - sprite.width)(random);
      y = std::uniform_int_distribution<int>(0, actual.height - sprite.height)(random);
    } else {
      x = std::uniform_int_distribution<int>(-sprite.width - 5, actual.width + 5)(random);
      y = std::uniform_int_distribution<int>(-sprite.height - 5, actual.height + 5)(random);
    }
    ModelBlit(expected, sprite, x, y);
    Blit(GetParam(), actual, sprite, x, y);
    ASSERT_EQ(actual.block, expected.block) << "case " << n << ": surface " << actual.width << "x" << actual.height
                                            << (topDown ? " top-down" : " bottom-up") << ", sprite " << sprite.width
                                            << "x" << sprite.height << " at " << x << "," << y;
  }
}

TEST_P(BlitPaths, RunsOfEveryLengthLandWhereTheByteModelPutsThem) {
  // Row r (from the top) holds one run of r + 1 bytes from column r % 19, so
  // every length from 1 to 140 is cut into moves; the rest of a row is key.
  Dib sprite(160, 140);
  for (int y = 0; y < 140; ++y) {
    for (int x = 0; x < 160; ++x) sprite.At(x, y) = kKey;
    for (int k = 0; k <= y; ++k) sprite.At(y % 19 + k, y) = static_cast<std::uint8_t>((y * 7 + k) % 250);
  }
  ExpectPlacementsMatchTheModel(GetParam(), sprite, 300, 220, 251,
                                {{"inside", 70, 40},
                                 {"in the top-left corner", 0, 0},
                                 {"in the bottom-right corner", 140, 80},
                                 {"one column past the left edge", -1, 40},
                                 {"one column past the right edge", 141, 40},
                                 {"one row past the top", 70, -1},
                                 {"one row past the bottom", 70, 81},
                                 {"half past the left edge", -80, 40},
                                 {"half past the right edge", 220, 40},
                                 {"half past the top", 70, -70},
                                 {"half past the bottom", 70, 150},
                                 {"past the top-left corner", -1, -1},
                                 {"past the bottom-right corner", 141, 81},
                                 {"one pixel left at the top-left", -159, -139},
                                 {"one pixel left at the bottom-right", 299, 219}});
}

// A 100 x 100 sprite with no key pixel: column c of frame row r holds (c + r) % 200.
Dib OpaqueSprite() {
  Dib sprite(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) sprite.At(x, y) = static_cast<std::uint8_t>((x + y) % 200);
  return sprite;
}

TEST_P(BlitPaths, EdgeCasesOfPlacement) {
  Dib sprite = OpaqueSprite();
  ExpectPlacementsMatchTheModel(GetParam(), sprite, 200, 150, 250,
                                {{"wholly left (x = -100)", -100, 10},
                                 {"far left", -32768, 10},
                                 {"partly left (x = -30)", -30, 10},
                                 {"at the right edge", 200, 10},
                                 {"beyond the right edge", 32767, 10},
                                 {"partly below", 20, 100},
                                 {"partly above", 20, -40},
                                 {"wholly above", 20, -100},
                                 {"wholly below", 20, 150},
                                 {"width 70 visible", 130, 0},
                                 {"width 1 visible", 199, 0},
                                 {"inside", 50, 25}});
}

TEST_P(BlitPaths, ColumnsThirtyToNinetyNineLandInZeroToSixtyNine) {
  Dib sprite = OpaqueSprite();
  Dib surface(200, 150);
  Blit(GetParam(), surface, sprite, -30, 10);
  for (int y = 10; y < 110; ++y) {
    for (int x = 0; x < 70; ++x) ASSERT_EQ(surface.At(x, y), sprite.At(x + 30, y - 10)) << x << "," << y;
    ASSERT_EQ(surface.At(70, y), 0) << y;
  }
}

TEST_P(BlitPaths, KeyPixelsLeaveTheSurfaceAsItWas) {
  Dib sprite(100, 100);
  std::fill(sprite.Pixels(), sprite.Pixels() + sprite.stride * 100, kKey);
  Dib surface(120, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) surface.At(x, y) = static_cast<std::uint8_t>(x ^ y);
  std::vector<std::uint8_t> before = surface.block;
  Blit(GetParam(), surface, sprite, 10, 10);
  EXPECT_EQ(surface.block, before);
  // One opaque pixel among keys changes exactly that pixel.
  sprite.At(40, 60) = 3;
  Blit(GetParam(), surface, sprite, 10, 10);
  before[40 + 1024 + static_cast<std::size_t>(120 - 1 - 70) * 120 + 50] = 3;
  EXPECT_EQ(surface.block, before);
}

TEST_P(BlitPaths, AnOpaqueSpriteIsCopiedRowForRow) {
  for (bool topDown : {false, true}) {
    Dib sprite = OpaqueSprite();
    Dib surface(100, 100, topDown);
    Blit(GetParam(), surface, sprite, 0, 0);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) ASSERT_EQ(surface.At(x, y), sprite.At(x, y)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(BothCopies, BlitPaths, ::testing::Values(Path::RowCopier, Path::Runs),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           return info.param == Path::RowCopier ? std::string("RowCopier") : std::string("Runs");
                         });

TEST(RowCopier, ZeroWidthWritesNothingAndStepsMayRunBackwards) {
  std::uint8_t destination[12] = {};
  const std::uint8_t source[12] = {1, 2, kKey, 4, 5, 6, 7, 8, 9, kKey, 11, 12};
  CopyRowsTransparent(destination, source, 0, 3, 4, 4, kKey);
  for (std::uint8_t byte : destination) EXPECT_EQ(byte, 0);
  // Three rows of three bytes: the destination walks backwards from its last row.
  CopyRowsTransparent(destination + 8, source, 3, 3, -4, 4, kKey);
  const std::uint8_t expected[12] = {9, 0, 11, 0, 5, 6, 7, 0, 1, 2, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(destination[i], expected[i]) << i;
}

TEST(RowCopier, ImagesOfOtherDepthsAreNotCopied) {
  struct Case {
    WORD surfaceBits, spriteBits;
  };
  const Case cases[] = {{8, 1}, {8, 4}, {8, 24}, {24, 8}, {1, 8}};
  for (const Case& c : cases) {
    Dib sprite(100, 100);
    std::fill(sprite.Pixels(), sprite.Pixels() + sprite.stride * 100, 7);
    Dib surface(50, 50);
    sprite.Info()->biBitCount = c.spriteBits;
    surface.Info()->biBitCount = c.surfaceBits;
    std::vector<std::uint8_t> before = surface.block;
    BlitTransparent(surface.Info(), surface.Pixels(), 0, 0, sprite.Pixels(), sprite.Info(), kKey);
    EXPECT_EQ(surface.block, before) << c.surfaceBits << "/" << c.spriteBits;
  }
}

TEST(RowCopier, StrideFollowsTheSixteenBitRule) {
  struct Case {
    LONG width;
    WORD bits;
    std::uint32_t stride;
  };
  // 8192 x 8 = 65536 wraps to 0 in 16 bits and gives a stride of 0; only the
  // low 16 bits of the width count.
  const Case cases[] = {{1, 8, 4}, {4, 8, 4}, {5, 8, 8}, {100, 8, 100}, {1024, 8, 1024}, {1, 1, 4}, {33, 1, 8},
                        {8192, 8, 0}, {0x10064, 8, 100}};
  for (const Case& c : cases) {
    BITMAPINFOHEADER header{40, c.width, 1, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(DibStride(&header), c.stride) << c.width << "x" << c.bits;
  }
}

TEST(RunCopy, RefusesWhatIsNotABottomUpEightBitSprite) {
  Dib sprite(4, 4);
  SpriteSpans spans;
  sprite.Info()->biBitCount = 24;
  EXPECT_FALSE(BuildSpriteSpans(spans, sprite.block.data(), sprite.Info(), sprite.Pixels(), kKey));
  EXPECT_EQ(spans.dib, nullptr);
  sprite.Info()->biBitCount = 8;
  sprite.Info()->biHeight = 0;
  EXPECT_FALSE(BuildSpriteSpans(spans, sprite.block.data(), sprite.Info(), sprite.Pixels(), kKey));
  EXPECT_FALSE(BuildSpriteSpans(spans, nullptr, sprite.Info(), sprite.Pixels(), kKey));
  // A blit with no runs draws nothing.
  Dib surface(8, 8);
  std::vector<std::uint8_t> before = surface.block;
  BlitSpans(surface.Info(), surface.Pixels(), 0, 0, sprite.Pixels(), spans);
  EXPECT_EQ(surface.block, before);
}

TEST(RunCopy, MovesCoverTheOpaqueBytesOfEachRowAndNothingElse) {
  std::mt19937 random(1225);
  std::uniform_int_distribution<int> width(1, 200), height(1, 40), longest(1, 90);
  for (int n = 0; n < 300; ++n) {
    Dib sprite(width(random), height(random));
    FillRuns(sprite, random, longest(random));
    SpriteSpans spans;
    ASSERT_TRUE(BuildSpriteSpans(spans, sprite.block.data(), sprite.Info(), sprite.Pixels(), kKey));
    ASSERT_EQ(spans.moveFirst[0], 0u);
    ASSERT_EQ(spans.moveFirst[kMoveGroups], spans.moves.size());
    std::vector<bool> covered(static_cast<std::size_t>(sprite.stride) * sprite.height, false);
    for (int group = 0; group < kMoveGroups; ++group) {
      const int size = kMoveSizes[group];
      for (std::uint32_t i = spans.moveFirst[group]; i < spans.moveFirst[group + 1]; ++i) {
        const SpanMove& move = spans.moves[i];
        ASSERT_EQ(move.source, static_cast<std::uint32_t>(move.row * sprite.stride + move.column)) << n;
        ASSERT_LT(move.row, sprite.height) << n;
        ASSERT_LE(move.column + size, sprite.width) << n << ": a move of " << size << " at " << move.column;
        for (int k = 0; k < size; ++k) {
          ASSERT_NE(sprite.Pixels()[move.source + k], kKey) << n << ": a move takes a key byte";
          covered[move.source + k] = true;
        }
      }
    }
    for (int row = 0; row < sprite.height; ++row) {
      for (int column = 0; column < sprite.width; ++column) {
        const std::size_t at = static_cast<std::size_t>(row) * sprite.stride + column;
        ASSERT_EQ(covered[at], sprite.Pixels()[at] != kKey) << n << ": row " << row << ", column " << column;
      }
    }
  }
}

// A surface the run copy meets: its width and row order (50 rows high).
struct SurfaceShape {
  int width;
  bool topDown;
};

std::string Describe(const SurfaceShape& shape) {
  return std::to_string(shape.width) + (shape.topDown ? " top-down" : " bottom-up");
}

// Fills `sprite` with random runs and finds them; false unless they were
// found and cut into moves.
bool FillWithMoves(Dib& sprite, SpriteSpans& spans, std::mt19937& random) {
  FillRuns(sprite, random, 60);
  return BuildSpriteSpans(spans, sprite.block.data(), sprite.Info(), sprite.Pixels(), kKey) && !spans.moves.empty();
}

// Draws `sprite` through `spans` at (7, 5) on a surface of `shape` filled at
// random, against the model.
void ExpectRunCopyLikeTheModel(const SpriteSpans& spans, Dib& sprite, const SurfaceShape& shape, std::mt19937& random,
                               const std::string& what) {
  Dib actual(shape.width, 50, shape.topDown), expected(shape.width, 50, shape.topDown);
  FillRandom(actual, random, 0);
  expected.block = actual.block;
  ModelBlit(expected, sprite, 7, 5);
  BlitSpans(actual.Info(), actual.Pixels(), 7, 5, sprite.Pixels(), spans);
  EXPECT_EQ(actual.block, expected.block) << what;
}

TEST(RunCopy, OneSpriteDrawnOnSurfacesOfOtherRowStepsAndOrdersLandsRightOnEach) {
  // Moves aimed at no surface land right on every row step: a wider
  // surface, the other row order, and back.
  std::mt19937 random(2512);
  Dib sprite(90, 40);
  SpriteSpans spans;
  ASSERT_TRUE(FillWithMoves(sprite, spans, random));
  const SurfaceShape shapes[] = {{120, true}, {120, true}, {203, true}, {120, false}, {203, false}, {120, true}};
  for (const SurfaceShape& shape : shapes) ExpectRunCopyLikeTheModel(spans, sprite, shape, random, Describe(shape));
}

TEST(RunCopy, MovesAimedAtOneSurfaceLandRightOnItAndOnSurfacesOfOtherSteps) {
  // Each surface in turn is the one the moves are aimed at; every surface is
  // then drawn on, the aimed one through the places worked out beforehand,
  // the others working each place out as they go.
  std::mt19937 random(3112);
  Dib sprite(90, 40);
  SpriteSpans spans;
  ASSERT_TRUE(FillWithMoves(sprite, spans, random));
  const SurfaceShape shapes[] = {{120, true}, {203, true}, {120, false}, {203, false}};
  for (const SurfaceShape& aim : shapes) {
    Dib aimedAt(aim.width, 50, aim.topDown);
    AimSpriteSpans(spans, aimedAt.Info());
    for (const SurfaceShape& shape : shapes) {
      ExpectRunCopyLikeTheModel(spans, sprite, shape, random,
                                "aimed at " + Describe(aim) + ", drawn on " + Describe(shape));
    }
  }
}

TEST(RunCopy, ASpriteWithTooManyMovesToKeepIsDrawnThroughItsRuns) {
  // Every other byte a key: 1025 runs of one byte in each of 1024 rows, more
  // moves than are kept.
  Dib sprite(2050, 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 2050; ++x) sprite.At(x, y) = (x & 1) != 0 ? kKey : static_cast<std::uint8_t>((x + y) % 250);
  SpriteSpans spans;
  ASSERT_TRUE(BuildSpriteSpans(spans, sprite.block.data(), sprite.Info(), sprite.Pixels(), kKey));
  EXPECT_TRUE(spans.moves.empty());
  EXPECT_EQ(spans.spans.size(), 1025u * 1024u);
  for (bool topDown : {false, true}) {
    Dib actual(2060, 1030, topDown), expected(2060, 1030, topDown);
    std::fill(actual.Pixels(), actual.Pixels() + actual.stride * 1030, 252);
    expected.block = actual.block;
    ModelBlit(expected, sprite, 3, 4);
    BlitSpans(actual.Info(), actual.Pixels(), 3, 4, sprite.Pixels(), spans);
    EXPECT_EQ(actual.block, expected.block) << (topDown ? "top-down" : "bottom-up");
  }
}

}  // namespace
