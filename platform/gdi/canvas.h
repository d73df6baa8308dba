// What every drawing call works on: a device context's pixels, either a
// window's 0x00RRGGBB buffer or an 8-bit DIB, with the clip box resolved so
// that no write ever lands outside the target.
#pragma once

#include <cstdint>

#include "platform/gdi/device_context.h"

namespace platform::gdi {

struct Canvas {
  bool indexed = false;
  std::uint32_t* rgb = nullptr;  // Rgb: first pixel of the target
  int pitch = 0;                 // Rgb: pixels per row
  std::uint8_t* bits = nullptr;  // Indexed: first byte of the DIB's memory
  int stride = 0;
  int columns = 0;
  int rows = 0;
  bool topDown = false;
  const RGBQUAD* colours = nullptr;
  int colourCount = 0;
  int originX = 0;  // logical (0, 0) in target pixels
  int originY = 0;
  // Clip box in target pixels, already inside the target.
  int clipLeft = 0;
  int clipTop = 0;
  int clipRight = 0;
  int clipBottom = 0;
  ChangedArea* changed = nullptr;  // Rgb: where writes are noted, or null
  DrawnArea* drawn = nullptr;      // Indexed: where writes are noted, or null
};

// False when `dc` is not a context or has nothing to draw on.  A canvas on a
// window's buffer counts as a write (NoteBufferWrite).
bool CanvasOf(HDC dc, Canvas& canvas);
bool CanvasOf(const DeviceContext& dc, Canvas& canvas);

// The value a colour is stored as on this canvas: 0x00RRGGBB, or the nearest
// entry of the DIB's colour table.
std::uint32_t DeviceValue(const Canvas& canvas, COLORREF colour);
// The colour a stored value shows as.
COLORREF ColourOfValue(const Canvas& canvas, std::uint32_t value);
// Every bit of a stored value set: white on a window, index 255 on a DIB.
std::uint32_t AllOnes(const Canvas& canvas);

enum class SpanOp { Set, Invert };

// Logical rectangle [left, right) x [top, bottom), clipped.
void FillBox(const Canvas& canvas, int left, int top, int right, int bottom, SpanOp op, std::uint32_t value);
void PutPixel(const Canvas& canvas, int x, int y, SpanOp op, std::uint32_t value);
// A glyph's coverage: `width` x `height` values (0-255), row after row,
// with its top-left corner at logical (x, y).
struct Coverage {
  const std::uint8_t* values;
  int x, y, width, height;
};
// Lays `value` over each pixel of `coverage` that lies inside the logical box
// [left, right) x [top, bottom) and the clip box, with that pixel's coverage:
// blended on a window; on a DIB, which cannot blend, set where the coverage
// is at least half.  What it wrote is noted as one box.
void BlendCoverage(const Canvas& canvas, const Coverage& coverage, int left, int top, int right, int bottom,
                   std::uint32_t value);
// False outside the clip box.
bool ReadPixel(const Canvas& canvas, int x, int y, std::uint32_t& value);

// A copy of `width` x `height` pixels from logical (xSource, ySource) of
// `source` to logical (x, y) of `destination`, cut to the part that lies
// inside both clip boxes; the corners stay in each canvas's logical units.
struct CopySpan {
  int sx, sy, dx, dy, width, height;
};
// False when no pixel of the copy lies inside both.
bool ClipCopy(const Canvas& source, const Canvas& destination, int x, int y, int width, int height, int xSource,
              int ySource, CopySpan& span);

// A brush or pen as a stored value; false when it paints nothing.
bool BrushValue(const Canvas& canvas, HBRUSH brush, std::uint32_t& value);
bool PenValue(const Canvas& canvas, HPEN pen, std::uint32_t& value, int& width, bool& dotted);

}  // namespace platform::gdi
