// The scene's fast form of the transparent blit: each sprite row's opaque
// runs are found once, when the sprite is loaded, and every frame copies only
// those runs with wide moves.  It writes exactly the bytes BlitTransparent
// writes; key-coloured bytes are never touched.  A sprite drawn wholly inside
// the surface goes through its moves, which need no clipping and no test per
// run; one that reaches past an edge goes through its runs, row by row.  The
// moves can carry where they land for one surface row step, worked out by
// their owner (AimSpriteSpans) before the frames are drawn; on a surface of
// another step each move's place is worked out as it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

struct OpaqueSpan {
  std::uint16_t start;   // first column of the run
  std::uint16_t length;  // columns in the run, at least 1
};

// One fixed-size move of a run: the run cut into pieces of 16, 8, 4, 2 or 1
// bytes that lie wholly inside it (the last piece of a run may overlap the
// one before, which writes the same bytes twice).
struct SpanMove {
  std::uint32_t source;       // offset of the first byte in the pixel rows
  std::int32_t destination;   // row x the aimed row step + column
  std::uint16_t row;          // memory row (bottom-up)
  std::uint16_t column;
};

// The sizes of the move groups, largest first.
inline constexpr int kMoveSizes[] = {16, 8, 4, 2, 1};
inline constexpr int kMoveGroups = 5;

// Calls `emit(group, offset)` for every move of a run of `length` bytes
// (at least 1): pieces of the largest size that fits, at 0, size, 2 x size
// ... and a last one that ends where the run ends.
template <typename Emit>
void CutRunIntoMoves(std::uint32_t length, Emit emit) {
  int group = 0;
  while (static_cast<std::uint32_t>(kMoveSizes[group]) > length) ++group;
  const std::uint32_t size = static_cast<std::uint32_t>(kMoveSizes[group]);
  std::uint32_t offset = 0;
  for (; offset + size < length; offset += size) emit(group, offset);
  emit(group, length - size);
}

struct SpriteSpans {
  const void* dib = nullptr;  // the block the runs were found in; null: none
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::uint32_t stride = 0;
  // Runs of memory row r (bottom-up) are spans[rowFirst[r]] ... spans[rowFirst[r + 1] - 1].
  std::vector<std::uint32_t> rowFirst;
  std::vector<OpaqueSpan> spans;
  // Every run as moves, grouped by size: group g is moves[moveFirst[g]] ...
  // moves[moveFirst[g + 1] - 1].  Empty for a sprite with too many moves to
  // keep, which then always goes through its runs.
  std::vector<SpanMove> moves;
  std::uint32_t moveFirst[kMoveGroups + 1] = {};
  // The surface row step the destinations were worked out for, if any yet.
  bool aimed = false;
  std::ptrdiff_t aimedStep = 0;
};

// Finds the opaque runs of a bottom-up 8-bit sprite and cuts them into moves;
// false (and `spans` left empty) for a sprite that is not one.
bool BuildSpriteSpans(SpriteSpans& spans, const void* dib, const BITMAPINFOHEADER* info, const std::uint8_t* pixels,
                      BYTE key);

// Works out where the moves land on a surface laid out as `surfaceInfo`
// (its row step and row order); nothing to do when they are aimed there
// already.  Nothing is allocated.
void AimSpriteSpans(SpriteSpans& spans, const BITMAPINFOHEADER* surfaceInfo);

// BlitTransparent for a sprite whose runs are known: the same clip, the same
// bytes, whether or not the moves are aimed at this surface.
void BlitSpans(const BITMAPINFOHEADER* surfaceInfo, std::uint8_t* surfaceBits, std::int16_t x, std::int16_t y,
               const std::uint8_t* spritePixels, const SpriteSpans& spans);
