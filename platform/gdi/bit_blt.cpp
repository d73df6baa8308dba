// BitBlt.  SRCCOPY copies between any two targets: window to window moves
// colours, DIB to DIB moves indices, DIB to window shows each index as its
// colour-table entry, and window to DIB maps to the nearest entry.  The
// raster operations that ignore the source are PatBlt's.
#include <algorithm>
#include <vector>

#include "platform/gdi/canvas.h"

using platform::gdi::Canvas;

namespace {

struct Span {
  int sx, sy, dx, dy, width, height;  // target pixels
};

// Clips the copy to both the source's and the destination's clip boxes.
bool ClipCopy(const Canvas& source, const Canvas& destination, int x, int y, int width, int height, int xSource,
              int ySource, Span& span) {
  int sx = xSource + source.originX, sy = ySource + source.originY;
  int dx = x + destination.originX, dy = y + destination.originY;
  int shiftLeft = std::max({0, source.clipLeft - sx, destination.clipLeft - dx});
  int shiftTop = std::max({0, source.clipTop - sy, destination.clipTop - dy});
  sx += shiftLeft, dx += shiftLeft, width -= shiftLeft;
  sy += shiftTop, dy += shiftTop, height -= shiftTop;
  width = std::min({width, source.clipRight - sx, destination.clipRight - dx});
  height = std::min({height, source.clipBottom - sy, destination.clipBottom - dy});
  if (width <= 0 || height <= 0) return false;
  span = Span{sx - source.originX, sy - source.originY, dx - destination.originX, dy - destination.originY, width,
              height};
  return true;
}

}  // namespace

BOOL BitBlt(HDC destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, HDC source,
            std::int16_t xSource, std::int16_t ySource, DWORD rop) {
  if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY) {
    return PatBlt(destination, x, y, width, height, rop);
  }
  if (rop != SRCCOPY) return FALSE;
  Canvas to, from;
  if (!platform::gdi::CanvasOf(destination, to) || !platform::gdi::CanvasOf(source, from)) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  Span span;
  if (!ClipCopy(from, to, x, y, width, height, xSource, ySource, span)) return TRUE;
  // Rows go through a buffer so that a copy within one target may overlap.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(span.width));
  bool sameKind = from.indexed == to.indexed;
  auto copyRow = [&](int r) {
    for (int c = 0; c < span.width; ++c) {
      std::uint32_t value = 0;
      platform::gdi::ReadPixel(from, span.sx + c, span.sy + r, value);
      row[c] = sameKind ? value : platform::gdi::DeviceValue(to, platform::gdi::ColourOfValue(from, value));
    }
    for (int c = 0; c < span.width; ++c) {
      platform::gdi::PutPixel(to, span.dx + c, span.dy + r, platform::gdi::SpanOp::Set, row[c]);
    }
  };
  if (span.dy > span.sy) {
    for (int r = span.height - 1; r >= 0; --r) copyRow(r);
  } else {
    for (int r = 0; r < span.height; ++r) copyRow(r);
  }
  return TRUE;
}
