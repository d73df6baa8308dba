// Copying an 8-bit frame into a window's buffer again, touching only what
// changed.  The frame is compared with the indices shown last time in
// pieces of 32 pixels of a row; a piece that differs is converted and
// written, and the changed pieces of each band of 16 rows become boxes,
// joined with the boxes of the band above where they line up.  A figure
// that moved a few pixels so becomes a few boxes close around its old and
// new places, and what stood still is neither converted nor sent.
//
// When every write into the surface was noted since it was last filled
// whole with one index, and the frame shown last time was filled with the
// same index, only the pieces under a box drawn now or drawn then are
// compared at all: everything else holds the fill index in both.
#include "platform/wing/shown_indices.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/pixel_target.h"

namespace platform::wing {

constexpr int kPieceWidth = 32;
constexpr int kBandHeight = 16;
static_assert(kPieceWidth == 32);

namespace {

// The 8-byte load in ShowRow takes the first pixel from the low byte.
static_assert(std::endian::native == std::endian::little);

using Shown = gdi::ShownFrame;

// Whether a whole piece holds other indices than were shown: two 16-byte
// compares where the processor has them, else four 8-byte ones.
bool PieceDiffers(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  const __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  const __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
  return _mm_movemask_epi8(_mm_and_si128(low, high)) != 0xFFFF;
#else
  std::uint64_t x[kPieceWidth / 8], y[kPieceWidth / 8];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  std::uint64_t differs = 0;
  for (int i = 0; i < kPieceWidth / 8; ++i) differs |= x[i] ^ y[i];
  return differs != 0;
#endif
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
  // Boxes join only where they meet: each pixel sent more is converted and
  // copied twice more before it reaches the screen.
  copy.changed->Add(copy.x + run.first * kPieceWidth, copy.y + run.top,
                    copy.x + std::min(run.last * kPieceWidth, copy.width), copy.y + bottom, 0);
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

// Marks, band by band, the pieces that a box drawn now or drawn when the
// frame was last shown touches: only those may differ.
void MarkDrawnPieces(Shown& shown, const IndexCopy& copy, int pieces, int bands) {
  shown.checkedPieces.assign(static_cast<std::size_t>(pieces) * bands, std::uint8_t{0});
  auto mark = [&](const gdi::ChangedArea& area) {
    if (area.Everything()) std::fill(shown.checkedPieces.begin(), shown.checkedPieces.end(), std::uint8_t{1});
    for (std::size_t i = 0; i < area.Count(); ++i) {
      const gdi::ChangedBox& box = area[i];
      const int left = std::max(box.left, 0), top = std::max(box.top, 0);
      const int right = std::min(box.right, copy.width), bottom = std::min(box.bottom, copy.height);
      if (left >= right || top >= bottom) continue;
      for (int band = top / kBandHeight; band <= (bottom - 1) / kBandHeight; ++band) {
        std::uint8_t* row = shown.checkedPieces.data() + static_cast<std::size_t>(band) * pieces;
        std::fill(row + left / kPieceWidth, row + (right - 1) / kPieceWidth + 1, std::uint8_t{1});
      }
    }
  };
  mark(copy.drawn->boxes);
  mark(shown.drawn);
}

// Compares pieces [first, last) of row `r`, converting and noting those
// that differ.  Each piece is read once from the frame and once from what
// was shown, and a changed one is written back there at once, while both
// are still in the cache.
void ShowPieces(Shown& shown, const IndexCopy& copy, int r, int first, int last) {
  const std::uint8_t* source = copy.firstSourceRow + r * copy.sourceStep;
  std::uint8_t* old = shown.indices.data() + static_cast<std::size_t>(r) * copy.width;
  std::uint32_t* destination = copy.firstDestinationRow + static_cast<std::ptrdiff_t>(r) * copy.pitch;
  const int end = std::min(copy.width, last * kPieceWidth);
  const int wholeEnd = first * kPieceWidth + (end - first * kPieceWidth) / kPieceWidth * kPieceWidth;
  std::uint8_t* changed = shown.changedPieces.data();
  for (int x = first * kPieceWidth; x < wholeEnd; x += kPieceWidth) {
    if (!PieceDiffers(source + x, old + x)) continue;
    ShowRow(destination + x, source + x, kPieceWidth, copy.colours);
    std::memcpy(old + x, source + x, kPieceWidth);
    changed[x / kPieceWidth] = 1;
  }
  // The piece at the row's end, narrower than the rest.
  if (wholeEnd < end) {
    const auto count = static_cast<std::size_t>(end - wholeEnd);
    if (std::memcmp(source + wholeEnd, old + wholeEnd, count) == 0) return;
    ShowRow(destination + wholeEnd, source + wholeEnd, static_cast<int>(count), copy.colours);
    std::memcpy(old + wholeEnd, source + wholeEnd, count);
    changed[wholeEnd / kPieceWidth] = 1;
  }
}

// The frame was drawn a tick ago and is rarely still cached: all of a
// stretch of a band, in the frame, in what was shown and in the buffer, is
// asked for at once, rather than waiting for each line in turn.
void Prefetch(const Shown& shown, const IndexCopy& copy, int top, int bottom, int first, int last) {
  constexpr int kLine = 64;
  constexpr int kPixelsPerLine = kLine / static_cast<int>(sizeof(std::uint32_t));
  const int from = first * kPieceWidth;
  const int to = std::min(copy.width, last * kPieceWidth);
  for (int r = top; r < bottom; ++r) {
    const std::uint8_t* source = copy.firstSourceRow + r * copy.sourceStep;
    const std::uint8_t* old = shown.indices.data() + static_cast<std::size_t>(r) * copy.width;
    const std::uint32_t* destination = copy.firstDestinationRow + static_cast<std::ptrdiff_t>(r) * copy.pitch;
    for (int x = from; x < to; x += kLine) {
      __builtin_prefetch(source + x);
      __builtin_prefetch(old + x);
    }
    __builtin_prefetch(source + to - 1);
    __builtin_prefetch(old + to - 1);
    for (int x = from; x < to; x += kPixelsPerLine) __builtin_prefetch(destination + x, 1);
  }
}

// With a trusted drawn area only the marked pieces are compared; what lies
// outside every box holds the fill index now and did when last shown.
void ShowChanges(Shown& shown, const IndexCopy& copy, bool onlyDrawn) {
  const int pieces = (copy.width + kPieceWidth - 1) / kPieceWidth;
  const int bands = (copy.height + kBandHeight - 1) / kBandHeight;
  if (onlyDrawn) MarkDrawnPieces(shown, copy, pieces, bands);
  shown.changedPieces.resize(static_cast<std::size_t>(pieces));
  shown.open.clear();
  for (int top = 0; top < copy.height; top += kBandHeight) {
    std::fill(shown.changedPieces.begin(), shown.changedPieces.end(), std::uint8_t{0});
    const int bottom = std::min(top + kBandHeight, copy.height);
    const std::uint8_t* checked =
        onlyDrawn ? shown.checkedPieces.data() + static_cast<std::size_t>(top / kBandHeight) * pieces : nullptr;
    for (int first = 0; first < pieces;) {
      if (checked != nullptr && checked[first] == 0) {
        ++first;
        continue;
      }
      int last = pieces;
      if (checked != nullptr) {
        last = first;
        while (last < pieces && checked[last] != 0) ++last;
        Prefetch(shown, copy, top, bottom, first, last);
      }
      for (int r = top; r < bottom; ++r) ShowPieces(shown, copy, r, first, last);
      first = last;
    }
    CloseBand(shown, copy, top);
  }
  for (const Shown::Run& run : shown.open) Note(copy, run, copy.height);
  shown.open.clear();
}

// Remembers whether everything outside the drawn boxes showed one index.
void KeepDrawnArea(Shown& shown, const IndexCopy& copy) {
  shown.filled = copy.drawn != nullptr && copy.drawn->filled;
  if (!shown.filled) return;
  shown.fillValue = copy.drawn->value;
  shown.drawn = copy.drawn->boxes;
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
    const bool onlyDrawn = copy.drawn != nullptr && copy.drawn->filled && shown.filled &&
                           shown.fillValue == copy.drawn->value;
    ShowChanges(shown, copy, onlyDrawn);
  } else {
    ShowEverything(shown, copy);
  }
  KeepDrawnArea(shown, copy);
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
  const auto bands = static_cast<std::size_t>((rows + wing::kBandHeight - 1) / wing::kBandHeight);
  shown.checkedPieces.reserve(pieces * bands);
}

}  // namespace platform::gdi
