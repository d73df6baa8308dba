// PatBlt on windows and 8-bit DIBs.  BLACKNESS and WHITENESS set every bit
// of the stored value to 0 or 1, so on a DIB they give indices 0 and 255
// whatever the colour table holds; DSTINVERT flips every bit.
#include "platform/gdi/canvas.h"

using platform::gdi::Canvas;
using platform::gdi::SpanOp;

BOOL PatBlt(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, DWORD rop) {
  // The record is kept for the brush a pattern copy paints with.
  const platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  Canvas canvas;
  if (record == nullptr || !platform::gdi::CanvasOf(*record, canvas)) return FALSE;
  // A negative extent reaches to the left of or above the starting point.
  int left = width < 0 ? x + width : x;
  int top = height < 0 ? y + height : y;
  int right = width < 0 ? x : x + width;
  int bottom = height < 0 ? y : y + height;
  switch (rop) {
    case BLACKNESS:
      platform::gdi::FillBox(canvas, left, top, right, bottom, SpanOp::Set, 0);
      return TRUE;
    case WHITENESS:
      platform::gdi::FillBox(canvas, left, top, right, bottom, SpanOp::Set, platform::gdi::AllOnes(canvas));
      return TRUE;
    case DSTINVERT:
      platform::gdi::FillBox(canvas, left, top, right, bottom, SpanOp::Invert, 0);
      return TRUE;
    case PATCOPY: {
      std::uint32_t value = 0;
      if (platform::gdi::BrushValue(canvas, record->brush, value)) {
        platform::gdi::FillBox(canvas, left, top, right, bottom, SpanOp::Set, value);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}
