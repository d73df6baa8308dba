// WinGBitBlt: the copy of an 8-bit surface into a window, each index shown
// as the current system palette's colour, as a palette device's colour
// table would show it.  The surface's own colour table plays no part.  The
// copy is the hot path of every frame: one table built per call, then a
// straight loop of lookups per row.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/canvas.h"
#include "platform/gdi/palette_device.h"
#include "platform/wing/wing.h"

namespace {

// The 8-byte load below takes the first pixel from the low byte.
static_assert(std::endian::native == std::endian::little);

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

}  // namespace

BOOL WinGBitBlt(HDC destination, std::int16_t xDest, std::int16_t yDest, std::int16_t width, std::int16_t height,
                HDC source, std::int16_t xSource, std::int16_t ySource) {
  platform::gdi::Canvas to, from;
  if (!platform::gdi::CanvasOf(destination, to) || !platform::gdi::CanvasOf(source, from) || !from.indexed) {
    return FALSE;
  }
  // Clip against the surface and the window's clip box together; from here
  // on both corners are in target pixels (a surface's origin is its corner).
  platform::gdi::CopySpan span;
  if (!platform::gdi::ClipCopy(from, to, xDest, yDest, width, height, xSource, ySource, span)) return TRUE;
  const int sx = span.sx, sy = span.sy;
  const int dx = span.dx + to.originX, dy = span.dy + to.originY;
  const int w = span.width, h = span.height;

  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = platform::gdi::SystemPaletteColour(i);

  if (to.indexed) {
    // Surface to surface moves indices as they are.
    for (int r = 0; r < h; ++r) {
      int sourceRow = from.topDown ? sy + r : from.rows - 1 - (sy + r);
      int destinationRow = to.topDown ? dy + r : to.rows - 1 - (dy + r);
      std::copy_n(from.bits + static_cast<std::ptrdiff_t>(sourceRow) * from.stride + sx, w,
                  to.bits + static_cast<std::ptrdiff_t>(destinationRow) * to.stride + dx);
    }
    return TRUE;
  }
  // Frame row sy + r lives at memory row sy + r of a top-down surface and at
  // rows - 1 - (sy + r) of a bottom-up one.
  std::ptrdiff_t firstRow = from.topDown ? sy : from.rows - 1 - sy;
  std::ptrdiff_t step = from.topDown ? from.stride : -static_cast<std::ptrdiff_t>(from.stride);
  const std::uint8_t* sourceRow = from.bits + firstRow * from.stride + sx;
  std::uint32_t* destinationRow = to.rgb + static_cast<std::ptrdiff_t>(dy) * to.pitch + dx;
  for (int r = 0; r < h; ++r) {
    ShowRow(destinationRow, sourceRow, w, lut);
    sourceRow += step;
    destinationRow += to.pitch;
  }
  return TRUE;
}
