// Copying an 8-bit frame into a window's buffer again, touching only what
// changed.  The frame is compared with the indices shown last time in
// pieces of 32 pixels of a row; a piece that differs is converted and
// written, and the changed pieces of each band of 16 rows become boxes,
// joined with the boxes of the band above where they line up.  A figure
// that moved a few pixels so becomes one or two boxes around its old and
// new places, and what stood still is neither converted nor sent.
#include "platform/wing/shown_indices.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/gdi/pixel_target.h"

namespace platform::wing {

constexpr int kPieceWidth = 32;
constexpr int kBandHeight = 16;
constexpr int kBlockWidth = 8 * kPieceWidth;  // compared whole first

namespace {

// The 8-byte load in ShowRow takes the first pixel from the low byte.
static_assert(std::endian::native == std::endian::little);

using Shown = gdi::ShownFrame;

bool SamePiece(const std::uint8_t* a, const std::uint8_t* b, int count) {
  if (count != kPieceWidth) return std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
  std::uint64_t x[4], y[4];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

bool StillShown(const Shown& shown, const IndexCopy& copy, std::uint64_t writesBefore) {
  return shown.known && shown.firstDestinationRow == copy.firstDestinationRow && shown.pitch == copy.pitch &&
         shown.width == copy.width && shown.height == copy.height && shown.writes == writesBefore &&
         std::memcmp(shown.colours, copy.colours, sizeof shown.colours) == 0;
}

void ShowEverything(Shown& shown, const IndexCopy& copy) {
  shown.indices.resize(static_cast<std::size_t>(copy.width) * copy.height);
  const std::uint8_t* source = copy.firstSourceRow;
  std::uint32_t* destination = copy.firstDestinationRow;
  for (int r = 0; r < copy.height; ++r) {
    ShowRow(destination, source, copy.width, copy.colours);
    std::memcpy(shown.indices.data() + static_cast<std::size_t>(r) * copy.width, source,
                static_cast<std::size_t>(copy.width));
    source += copy.sourceStep;
    destination += copy.pitch;
  }
  if (copy.changed != nullptr) copy.changed->Add(copy.x, copy.y, copy.x + copy.width, copy.y + copy.height);
  shown.known = true;
  shown.firstDestinationRow = copy.firstDestinationRow;
  shown.pitch = copy.pitch;
  shown.width = copy.width;
  shown.height = copy.height;
  std::memcpy(shown.colours, copy.colours, sizeof shown.colours);
}

void Note(const IndexCopy& copy, const Shown::Run& run, int bottom) {
  if (copy.changed == nullptr) return;
  copy.changed->Add(copy.x + run.first * kPieceWidth, copy.y + run.top,
                    copy.x + std::min(run.last * kPieceWidth, copy.width), copy.y + bottom);
}

// Turns the changed pieces of the band starting at `top` into runs, carrying
// on the open runs of the band above that cover the same pieces and noting
// the others as finished boxes.
void CloseBand(Shown& shown, const IndexCopy& copy, int top) {
  shown.next.clear();
  std::size_t above = 0;
  const int pieces = static_cast<int>(shown.changedPieces.size());
  for (int first = 0; first < pieces;) {
    if (shown.changedPieces[first] == 0) {
      ++first;
      continue;
    }
    int last = first;
    while (last < pieces && shown.changedPieces[last] != 0) ++last;
    while (above < shown.open.size() && shown.open[above].first < first) Note(copy, shown.open[above++], top);
    if (above < shown.open.size() && shown.open[above].first == first && shown.open[above].last == last) {
      shown.next.push_back(shown.open[above++]);
    } else {
      shown.next.push_back(Shown::Run{first, last, top});
    }
    first = last;
  }
  while (above < shown.open.size()) Note(copy, shown.open[above++], top);
  shown.open.swap(shown.next);
}

void ShowChanges(Shown& shown, const IndexCopy& copy) {
  const int pieces = (copy.width + kPieceWidth - 1) / kPieceWidth;
  shown.changedPieces.resize(static_cast<std::size_t>(pieces));
  shown.open.clear();
  for (int top = 0; top < copy.height; top += kBandHeight) {
    std::fill(shown.changedPieces.begin(), shown.changedPieces.end(), std::uint8_t{0});
    const int bottom = std::min(top + kBandHeight, copy.height);
    for (int r = top; r < bottom; ++r) {
      const std::uint8_t* source = copy.firstSourceRow + r * copy.sourceStep;
      std::uint8_t* old = shown.indices.data() + static_cast<std::size_t>(r) * copy.width;
      std::uint32_t* destination = copy.firstDestinationRow + static_cast<std::ptrdiff_t>(r) * copy.pitch;
      // Most of a row stands still: the C library compares long stretches
      // far faster than piece by piece.
      for (int blockStart = 0; blockStart < copy.width; blockStart += kBlockWidth) {
        const int blockEnd = std::min(copy.width, blockStart + kBlockWidth);
        if (std::memcmp(source + blockStart, old + blockStart, static_cast<std::size_t>(blockEnd - blockStart)) == 0) {
          continue;
        }
        for (int x = blockStart; x < blockEnd; x += kPieceWidth) {
          const int count = std::min(kPieceWidth, blockEnd - x);
          if (SamePiece(source + x, old + x, count)) continue;
          ShowRow(destination + x, source + x, count, copy.colours);
          std::memcpy(old + x, source + x, static_cast<std::size_t>(count));
          shown.changedPieces[static_cast<std::size_t>(x / kPieceWidth)] = 1;
        }
      }
    }
    CloseBand(shown, copy, top);
  }
  for (const Shown::Run& run : shown.open) Note(copy, run, copy.height);
  shown.open.clear();
}

}  // namespace

// Eight lookups a pass from one 8-byte load.  The loop is kept scalar: as a
// vector loop the compiler would assemble each lookup lane by lane, which is
// slower than plain loads and stores.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void ShowRow(std::uint32_t* destination, const std::uint8_t* source, int count, const std::uint32_t* lut) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, source + i, sizeof eight);
    destination[i] = lut[eight & 0xFF];
    destination[i + 1] = lut[(eight >> 8) & 0xFF];
    destination[i + 2] = lut[(eight >> 16) & 0xFF];
    destination[i + 3] = lut[(eight >> 24) & 0xFF];
    destination[i + 4] = lut[(eight >> 32) & 0xFF];
    destination[i + 5] = lut[(eight >> 40) & 0xFF];
    destination[i + 6] = lut[(eight >> 48) & 0xFF];
    destination[i + 7] = lut[eight >> 56];
  }
  for (; i < count; ++i) destination[i] = lut[source[i]];
}

void ShowIndices(const IndexCopy& copy, std::uint64_t writesBefore, gdi::ShownFrame& shown) {
  if (copy.width <= 0 || copy.height <= 0) return;
  if (StillShown(shown, copy, writesBefore)) {
    ShowChanges(shown, copy);
  } else {
    ShowEverything(shown, copy);
  }
  shown.writes = gdi::BufferWriteCount();
}

}  // namespace platform::wing

namespace platform::gdi {

void ReserveShownFrame(ShownFrame& shown, int width, int rows) {
  constexpr int kPiece = wing::kPieceWidth;
  const auto pieces = static_cast<std::size_t>((width + kPiece - 1) / kPiece);
  shown.indices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  shown.changedPieces.reserve(pieces);
  shown.open.reserve(pieces);
  shown.next.reserve(pieces);
}

}  // namespace platform::gdi
