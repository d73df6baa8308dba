// Ellipse and Rectangle.  The figure covers the box's left and top edges;
// its right and bottom edges lie outside it, as on the old GDI.  Both are
// filled with the selected brush and outlined with the selected pen.
#include <algorithm>
#include <cmath>

#include "platform/gdi/canvas.h"

namespace {

using platform::gdi::Canvas;
using platform::gdi::SpanOp;

struct Box {
  int left, top, right, bottom;
};

Box Normalised(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  return Box{std::min<int>(left, right), std::min<int>(top, bottom), std::max<int>(left, right),
             std::max<int>(top, bottom)};
}

// The columns [first, last) of row `y` whose pixel centres lie inside the
// ellipse inscribed in `box` shrunk by `inset` on every side; empty when
// first >= last.
void EllipseSpan(const Box& box, int inset, int y, int& first, int& last) {
  double rx = (box.right - box.left) / 2.0 - inset;
  double ry = (box.bottom - box.top) / 2.0 - inset;
  first = last = 0;
  if (rx <= 0 || ry <= 0) return;
  double cx = (box.left + box.right) / 2.0;
  double cy = (box.top + box.bottom) / 2.0;
  double dy = (y + 0.5 - cy) / ry;
  if (dy <= -1.0 || dy >= 1.0) return;
  double half = rx * std::sqrt(1.0 - dy * dy);
  first = static_cast<int>(std::ceil(cx - half - 0.5));
  last = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
}

struct Paint {
  bool fill = false;
  std::uint32_t fillValue = 0;
  bool outline = false;
  std::uint32_t penValue = 0;
  int penWidth = 1;
};

bool PaintOf(HDC dc, Canvas& canvas, Paint& paint) {
  const platform::gdi::DeviceContext* record = platform::gdi::LookupDC(dc);
  if (record == nullptr || !platform::gdi::CanvasOf(*record, canvas)) return false;
  paint.fill = platform::gdi::BrushValue(canvas, record->brush, paint.fillValue);
  bool dotted = false;
  paint.outline = platform::gdi::PenValue(canvas, record->pen, paint.penValue, paint.penWidth, dotted);
  return true;
}

}  // namespace

BOOL Ellipse(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  Canvas canvas;
  Paint paint;
  if (!PaintOf(dc, canvas, paint)) return FALSE;
  Box box = Normalised(left, top, right, bottom);
  // Only the rows that can reach the clip box are worked out.
  int firstRow = std::max(box.top, canvas.clipTop - canvas.originY);
  int lastRow = std::min(box.bottom, canvas.clipBottom - canvas.originY);
  int inset = paint.outline ? paint.penWidth : 0;
  for (int y = firstRow; y < lastRow; ++y) {
    int outerFirst, outerLast;
    EllipseSpan(box, 0, y, outerFirst, outerLast);
    if (outerFirst >= outerLast) continue;
    if (!paint.outline) {
      if (paint.fill) platform::gdi::FillBox(canvas, outerFirst, y, outerLast, y + 1, SpanOp::Set, paint.fillValue);
      continue;
    }
    // The rim is the part of the figure outside the figure shrunk by the pen
    // width; a one-pixel pen also keeps every pixel whose row neighbour above
    // or below lies outside, so the rim has no gaps where it runs flat.
    int innerFirst, innerLast;
    EllipseSpan(box, inset, y, innerFirst, innerLast);
    if (inset == 1) {
      int aboveFirst, aboveLast, belowFirst, belowLast;
      EllipseSpan(box, 0, y - 1, aboveFirst, aboveLast);
      EllipseSpan(box, 0, y + 1, belowFirst, belowLast);
      innerFirst = std::max({outerFirst + 1, aboveFirst, belowFirst});
      innerLast = std::min({outerLast - 1, aboveLast, belowLast});
      if (aboveFirst >= aboveLast || belowFirst >= belowLast) innerFirst = innerLast = 0;
    }
    if (innerFirst >= innerLast) {
      platform::gdi::FillBox(canvas, outerFirst, y, outerLast, y + 1, SpanOp::Set, paint.penValue);
      continue;
    }
    platform::gdi::FillBox(canvas, outerFirst, y, innerFirst, y + 1, SpanOp::Set, paint.penValue);
    if (paint.fill) platform::gdi::FillBox(canvas, innerFirst, y, innerLast, y + 1, SpanOp::Set, paint.fillValue);
    platform::gdi::FillBox(canvas, innerLast, y, outerLast, y + 1, SpanOp::Set, paint.penValue);
  }
  return TRUE;
}

BOOL Rectangle(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  Canvas canvas;
  Paint paint;
  if (!PaintOf(dc, canvas, paint)) return FALSE;
  Box box = Normalised(left, top, right, bottom);
  int inset = paint.outline ? paint.penWidth : 0;
  if (paint.fill) {
    platform::gdi::FillBox(canvas, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset,
                           SpanOp::Set, paint.fillValue);
  }
  if (paint.outline) {
    int w = std::min(inset, box.bottom - box.top);
    platform::gdi::FillBox(canvas, box.left, box.top, box.right, box.top + w, SpanOp::Set, paint.penValue);
    platform::gdi::FillBox(canvas, box.left, box.bottom - w, box.right, box.bottom, SpanOp::Set, paint.penValue);
    platform::gdi::FillBox(canvas, box.left, box.top, box.left + inset, box.bottom, SpanOp::Set, paint.penValue);
    platform::gdi::FillBox(canvas, box.right - inset, box.top, box.right, box.bottom, SpanOp::Set, paint.penValue);
  }
  return TRUE;
}
