// FillRect, FrameRect and DrawFocusRect.  The rectangle's right and bottom
// edges lie outside what is painted.  A brush given as a system colour index
// plus one is not a brush here and paints nothing.
#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/user/user.h"

using platform::gdi::Canvas;
using platform::gdi::SpanOp;

namespace {

// Where FillRect and FrameRect paint and the value they paint; false when
// they paint nothing.
bool BrushCanvasOf(HDC dc, const RECT* rect, HBRUSH brush, Canvas& canvas, std::uint32_t& value) {
  return rect != nullptr && platform::gdi::CanvasOf(dc, canvas) && platform::gdi::BrushValue(canvas, brush, value);
}

}  // namespace

std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Canvas canvas;
  std::uint32_t value = 0;
  if (!BrushCanvasOf(dc, rect, brush, canvas, value)) return 0;
  platform::gdi::FillBox(canvas, rect->left, rect->top, rect->right, rect->bottom, SpanOp::Set, value);
  return 1;
}

std::int16_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Canvas canvas;
  std::uint32_t value = 0;
  if (!BrushCanvasOf(dc, rect, brush, canvas, value)) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  platform::gdi::FillBox(canvas, rect->left, rect->top, rect->right, rect->top + 1, SpanOp::Set, value);
  platform::gdi::FillBox(canvas, rect->left, rect->bottom - 1, rect->right, rect->bottom, SpanOp::Set, value);
  platform::gdi::FillBox(canvas, rect->left, rect->top, rect->left + 1, rect->bottom, SpanOp::Set, value);
  platform::gdi::FillBox(canvas, rect->right - 1, rect->top, rect->right, rect->bottom, SpanOp::Set, value);
  return 1;
}

// A dotted frame drawn by inverting every other pixel, so drawing it twice
// takes it away again.
void DrawFocusRect(HDC dc, const RECT* rect) {
  Canvas canvas;
  if (rect == nullptr || !platform::gdi::CanvasOf(dc, canvas)) return;
  int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
  if (right <= left || bottom <= top) return;
  for (int x = left; x < right; x += 2) {
    platform::gdi::PutPixel(canvas, x, top, SpanOp::Invert, 0);
    if (bottom - 1 != top) platform::gdi::PutPixel(canvas, x, bottom - 1, SpanOp::Invert, 0);
  }
  for (int y = top + 2; y < bottom - 1; y += 2) {
    platform::gdi::PutPixel(canvas, left, y, SpanOp::Invert, 0);
    if (right - 1 != left) platform::gdi::PutPixel(canvas, right - 1, y, SpanOp::Invert, 0);
  }
}
