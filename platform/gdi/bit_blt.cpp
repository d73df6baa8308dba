// BitBlt.  SRCCOPY copies between any two targets: window to window moves
// colours, DIB to DIB moves indices, DIB to window shows each index as its
// colour-table entry, and window to DIB maps to the nearest entry.  The
// raster operations that ignore the source are PatBlt's.
#include <vector>

#include "platform/gdi/canvas.h"

using platform::gdi::Canvas;

BOOL BitBlt(HDC destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, HDC source,
            std::int16_t xSource, std::int16_t ySource, DWORD rop) {
  if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY) {
    return PatBlt(destination, x, y, width, height, rop);
  }
  if (rop != SRCCOPY) return FALSE;
  Canvas to, from;
  if (!platform::gdi::CanvasOf(destination, to) || !platform::gdi::CanvasOf(source, from)) return FALSE;
  platform::gdi::CopySpan span;
  if (!platform::gdi::ClipCopy(from, to, x, y, width, height, xSource, ySource, span)) return TRUE;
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
