// The scene's fast form of the transparent blit: each sprite row's opaque
// runs are found once, when the sprite is loaded, and every frame copies only
// those runs with wide moves.  It writes exactly the bytes BlitTransparent
// writes; key-coloured bytes are never touched.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct OpaqueSpan {
  std::uint16_t start;   // first column of the run
  std::uint16_t length;  // columns in the run, at least 1
};

struct SpriteSpans {
  const void* dib = nullptr;  // the block the runs were found in; null: none
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::uint32_t stride = 0;
  // Runs of memory row r (bottom-up) are spans[rowFirst[r]] ... spans[rowFirst[r + 1] - 1].
  std::vector<std::uint32_t> rowFirst;
  std::vector<OpaqueSpan> spans;
};

// Finds the opaque runs of a bottom-up 8-bit sprite; false (and `spans` left
// empty) for a sprite that is not one.
bool BuildSpriteSpans(SpriteSpans& spans, const void* dib, const BITMAPINFOHEADER* info, const std::uint8_t* pixels,
                      BYTE key);

// BlitTransparent for a sprite whose runs are known: the same clip, the same
// bytes.
void BlitSpans(const BITMAPINFOHEADER* surfaceInfo, std::uint8_t* surfaceBits, std::int16_t x, std::int16_t y,
               const std::uint8_t* spritePixels, const SpriteSpans& spans);
