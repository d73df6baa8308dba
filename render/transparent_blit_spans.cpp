// Run-based transparent blit.  The runs are found once per sprite, outside
// the tick, and cut into moves of 16, 8, 4, 2 and 1 bytes grouped by size.
// A sprite wholly inside the surface is then copied one group at a time, a
// loop of identical loads and stores with no branch per run and no address
// worked out per row, which is where a run-by-run copy lost most of its time
// (a run averages about 41 bytes, so its length tests and loop exits cost
// as much as its bytes).  A sprite that
// reaches past an edge clips each run to the surface and moves its bytes
// with overlapping 16-, 8-, 4- and 2-byte moves.
#include "render/transparent_blit_spans.h"

#include <algorithm>
#include <cstring>

#include "platform/wing/direct_writes.h"
#include "render/transparent_blit.h"

namespace {

// More moves than this are not kept (12 MiB of them): such a sprite is drawn
// through its runs alone.
constexpr std::size_t kMostMoves = std::size_t{1} << 20;

template <std::size_t N>
inline void Move(std::uint8_t* d, const std::uint8_t* s) {
  std::uint8_t chunk[N];
  std::memcpy(chunk, s, N);
  std::memcpy(d, chunk, N);
}

// Copies n bytes; the last move of each size may overlap the one before it,
// which rewrites the same bytes and so is harmless.
inline void CopyRun(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
  if (n >= 16) {
    while (n > 16) {
      Move<16>(d, s);
      d += 16, s += 16, n -= 16;
    }
    Move<16>(d + n - 16, s + n - 16);
  } else if (n >= 8) {
    Move<8>(d, s);
    Move<8>(d + n - 8, s + n - 8);
  } else if (n >= 4) {
    Move<4>(d, s);
    Move<4>(d + n - 4, s + n - 4);
  } else if (n >= 2) {
    Move<2>(d, s);
    Move<2>(d + n - 2, s + n - 2);
  } else if (n == 1) {
    *d = *s;
  }
}

void BuildMoves(SpriteSpans& spans) {
  std::size_t counts[kMoveGroups] = {};
  for (const OpaqueSpan& span : spans.spans) {
    CutRunIntoMoves(span.length, [&](int group, std::uint32_t) { ++counts[group]; });
  }
  std::size_t total = 0;
  for (int group = 0; group < kMoveGroups; ++group) {
    spans.moveFirst[group] = static_cast<std::uint32_t>(total);
    total += counts[group];
  }
  if (total > kMostMoves) {
    for (std::uint32_t& first : spans.moveFirst) first = 0;
    return;
  }
  spans.moveFirst[kMoveGroups] = static_cast<std::uint32_t>(total);
  spans.moves.resize(total);
  std::uint32_t next[kMoveGroups];
  std::copy(spans.moveFirst, spans.moveFirst + kMoveGroups, next);
  for (std::uint32_t row = 0; row + 1 < spans.rowFirst.size(); ++row) {
    for (std::uint32_t i = spans.rowFirst[row]; i < spans.rowFirst[row + 1]; ++i) {
      const OpaqueSpan& span = spans.spans[i];
      CutRunIntoMoves(span.length, [&](int group, std::uint32_t offset) {
        const std::uint32_t column = span.start + offset;
        spans.moves[next[group]++] = SpanMove{row * spans.stride + column, 0, static_cast<std::uint16_t>(row),
                                              static_cast<std::uint16_t>(column)};
      });
    }
  }
}

// How far apart two sprite memory rows land: the sprite's rows run up the
// frame, which is down a bottom-up surface's memory and up a top-down one's.
std::ptrdiff_t RowStep(const BITMAPINFOHEADER* surfaceInfo) {
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(DibStride(surfaceInfo));
  return Wrap16(surfaceInfo->biHeight) < 0 ? -stride : stride;
}

// One group of moves of `N` bytes; `place` says where a move lands.
template <std::size_t N, typename Place>
void MoveGroup(const SpanMove* move, const SpanMove* end, const std::uint8_t* pixels, Place place) {
#pragma GCC unroll 4
  for (; move != end; ++move) Move<N>(place(*move), pixels + move->source);
}

template <typename Place>
void BlitMoves(const SpriteSpans& spans, const std::uint8_t* pixels, Place place) {
  const SpanMove* moves = spans.moves.data();
  const std::uint32_t* first = spans.moveFirst;
  MoveGroup<16>(moves + first[0], moves + first[1], pixels, place);
  MoveGroup<8>(moves + first[1], moves + first[2], pixels, place);
  MoveGroup<4>(moves + first[2], moves + first[3], pixels, place);
  MoveGroup<2>(moves + first[3], moves + first[4], pixels, place);
  MoveGroup<1>(moves + first[4], moves + first[5], pixels, place);
}

}  // namespace

bool BuildSpriteSpans(SpriteSpans& spans, const void* dib, const BITMAPINFOHEADER* info, const std::uint8_t* pixels,
                      BYTE key) {
  spans = SpriteSpans{};
  if (dib == nullptr || info == nullptr || pixels == nullptr || info->biBitCount != 8) return false;
  std::int16_t width = Wrap16(info->biWidth);
  std::int16_t height = Wrap16(info->biHeight);
  if (width <= 0 || height <= 0) return false;
  std::uint32_t stride = DibStride(info);
  spans.rowFirst.reserve(static_cast<std::size_t>(height) + 1);
  for (int row = 0; row < height; ++row) {
    spans.rowFirst.push_back(static_cast<std::uint32_t>(spans.spans.size()));
    const std::uint8_t* line = pixels + static_cast<std::size_t>(row) * stride;
    int column = 0;
    while (column < width) {
      while (column < width && line[column] == key) ++column;
      int start = column;
      while (column < width && line[column] != key) ++column;
      if (column > start) {
        spans.spans.push_back(OpaqueSpan{static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(column - start)});
      }
    }
  }
  spans.rowFirst.push_back(static_cast<std::uint32_t>(spans.spans.size()));
  spans.dib = dib;
  spans.width = width;
  spans.height = height;
  spans.stride = stride;
  BuildMoves(spans);
  return true;
}

// Sprite memory row r lands r steps from the sprite's first memory row.
// Rows are at most 32767 and steps at most 8191 bytes, so it fits 32 bits.
void AimSpriteSpans(SpriteSpans& spans, const BITMAPINFOHEADER* surfaceInfo) {
  if (surfaceInfo == nullptr) return;
  const std::ptrdiff_t step = RowStep(surfaceInfo);
  if (spans.aimed && spans.aimedStep == step) return;
  for (SpanMove& move : spans.moves) {
    move.destination = static_cast<std::int32_t>(move.row * step + move.column);
  }
  spans.aimed = true;
  spans.aimedStep = step;
}

void BlitSpans(const BITMAPINFOHEADER* surfaceInfo, std::uint8_t* surfaceBits, std::int16_t x, std::int16_t y,
               const std::uint8_t* spritePixels, const SpriteSpans& spans) {
  if (surfaceInfo == nullptr || surfaceBits == nullptr || spritePixels == nullptr || spans.dib == nullptr) return;
  if (surfaceInfo->biBitCount != 8) return;
  // The clip of BlitTransparent, in the same 16-bit terms.
  std::int16_t right = Wrap16(x + spans.width);
  std::int16_t bottom = Wrap16(y + spans.height);
  std::int16_t surfaceHeight = Wrap16(surfaceInfo->biHeight);
  bool topDown = surfaceHeight < 0;
  int surfaceRows = topDown ? Wrap16(-surfaceHeight) : surfaceHeight;
  int surfaceWidth = Wrap16(surfaceInfo->biWidth);
  int clipLeft = std::max<int>(x, 0), clipTop = std::max<int>(y, 0);
  int clipRight = std::min<int>(right, surfaceWidth), clipBottom = std::min<int>(bottom, surfaceRows);
  if (clipLeft >= clipRight || clipTop >= clipBottom) return;
  platform::wing::NoteDirectWrite(surfaceBits, clipLeft, clipTop, clipRight, clipBottom);

  std::ptrdiff_t surfaceStride = static_cast<std::ptrdiff_t>(DibStride(surfaceInfo));
  // Visible sprite columns, relative to the sprite's left edge.
  int firstColumn = clipLeft - x, endColumn = clipRight - x;
  bool wholeWidth = firstColumn == 0 && endColumn == spans.width;
  if (wholeWidth && clipTop == y && clipBottom == y + spans.height && !spans.moves.empty()) {
    // Sprite memory row r is frame row y + height - 1 - r.
    int bottomRow = y + spans.height - 1;
    int originRow = topDown ? bottomRow : surfaceRows - 1 - bottomRow;
    std::uint8_t* origin = surfaceBits + surfaceStride * originRow + x;
    const std::ptrdiff_t step = RowStep(surfaceInfo);
    if (spans.aimed && spans.aimedStep == step) {
      BlitMoves(spans, spritePixels, [origin](const SpanMove& move) { return origin + move.destination; });
    } else {
      BlitMoves(spans, spritePixels,
                [origin, step](const SpanMove& move) { return origin + move.row * step + move.column; });
    }
    return;
  }
  for (int frameRow = clipTop; frameRow < clipBottom; ++frameRow) {
    int spriteRow = spans.height - 1 - (frameRow - y);
    int surfaceRow = topDown ? frameRow : surfaceRows - 1 - frameRow;
    // Column c of the sprite lands at surface column x + c, never left of 0.
    std::uint8_t* rowBase = surfaceBits + surfaceStride * surfaceRow;
    const std::uint8_t* source = spritePixels + static_cast<std::ptrdiff_t>(spans.stride) * spriteRow;
    const OpaqueSpan* span = spans.spans.data() + spans.rowFirst[spriteRow];
    const OpaqueSpan* end = spans.spans.data() + spans.rowFirst[spriteRow + 1];
    if (wholeWidth) {
      for (; span != end; ++span) CopyRun(rowBase + (x + span->start), source + span->start, span->length);
      continue;
    }
    for (; span != end; ++span) {
      int start = std::max<int>(span->start, firstColumn);
      int stop = std::min<int>(span->start + span->length, endColumn);
      if (start < stop) CopyRun(rowBase + (x + start), source + start, static_cast<std::size_t>(stop - start));
    }
  }
}
