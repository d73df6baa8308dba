// MoveTo and LineTo with the selected pen.  A line covers its starting point
// but not its end point, so that joined lines never draw a corner twice.
#include <cstdlib>

#include "platform/gdi/canvas.h"

using platform::gdi::Canvas;
using platform::gdi::SpanOp;

DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return 0;
  POINT previous = record->penPosition;
  record->penPosition = POINT{x, y};
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y) {
  platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr) return FALSE;
  POINT from = record->penPosition;
  record->penPosition = POINT{x, y};
  Canvas canvas;
  if (!platform::gdi::CanvasOf(*record, canvas)) return FALSE;
  std::uint32_t value = 0;
  int width = 1;
  bool dotted = false;
  if (!platform::gdi::PenValue(canvas, record->pen, value, width, dotted)) return TRUE;
  // Bresenham over the whole 16-bit range; the clip inside PutPixel keeps
  // every write on the target.
  int x0 = from.x, y0 = from.y;
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int stepX = x0 < x ? 1 : -1, stepY = y0 < y ? 1 : -1;
  int error = dx + dy;
  int half = (width - 1) / 2;
  for (int n = 0; x0 != x || y0 != y; ++n) {
    if (!dotted || (n & 1) == 0) {
      platform::gdi::FillBox(canvas, x0 - half, y0 - half, x0 - half + width, y0 - half + width, SpanOp::Set, value);
    }
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
  return TRUE;
}
