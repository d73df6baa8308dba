// Clipped pixel access shared by every drawing call: PatBlt, the shapes,
// the lines, the rectangle fills, text and the blits.  Colours map to the nearest colour-table entry on an
// 8-bit DIB, so white is 255 and black 0 under the identity palette.
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

// A bottom-up DIB keeps its last row first in memory: with 100 rows, target row 0 is memory row
// 99. `targetY` must already be clipped, as nothing is checked here.
std::uint8_t* IndexedRow(const Canvas& canvas, int targetY) {
  int memoryRow = canvas.topDown ? targetY : canvas.rows - 1 - targetY;
  return canvas.bits + static_cast<std::ptrdiff_t>(memoryRow) * canvas.stride;
}

// CanvasOf raises this once per window canvas, not once per pixel.
std::uint64_t bufferWrites = 0;

// `over` laid on `under` with `alpha` (0-255) coverage, channel by channel.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  std::uint32_t blended = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int below = static_cast<int>((under >> shift) & 0xFF);
    const int above = static_cast<int>((over >> shift) & 0xFF);
    // The difference is signed, so a channel can fall as well as rise, and the result stays
    // between `below` and `above`, so it cannot spill into the next channel. From 100 to 200 at
    // alpha 51: (5100 + 127) / 255 = 20, giving 120.
    const int channel = below + ((above - below) * static_cast<int>(alpha) + 127) / 255;
    blended |= static_cast<std::uint32_t>(channel) << shift;
  }
  return blended;
}

// Notes target pixels [left, right) x [top, bottom) as written, `set` to
// `value` when every one of them now holds it: a window's buffer in its
// changed area, a DIB in its drawn area, where a DIB filled whole with one
// index starts afresh.
void NoteWritten(const Canvas& canvas, int left, int top, int right, int bottom, bool set, std::uint32_t value) {
  if (!canvas.indexed) {
    if (canvas.changed != nullptr) canvas.changed->Add(left, top, right, bottom);
    return;
  }
  if (canvas.drawn == nullptr) return;
  // `value` counts only when `set` is true; inverted pixels and glyphs pass false, since their box
  // need not hold a single index.
  if (set && left == 0 && top == 0 && right == canvas.columns && bottom == canvas.rows) {
    canvas.drawn->Fill(static_cast<std::uint8_t>(value));
  } else {
    canvas.drawn->Add(left, top, right, bottom);
  }
}

// A DIB filled whole with the index it was last filled with, where every
// write since is in its drawn area, holds that index everywhere outside the
// drawn boxes already: only those are filled again.  The saver clears its
// frame so on every tick, and a whole-frame fill would write (and push out of
// the cache) a byte per screen pixel for the few boxes the figures covered.
bool RefillDrawnBoxes(const Canvas& canvas, std::uint8_t value) {
  const DrawnArea* drawn = canvas.drawn;
  if (drawn == nullptr || !drawn->watched || !drawn->filled || drawn->value != value || drawn->boxes.Everything()) {
    return false;
  }
  for (std::size_t i = 0; i < drawn->boxes.Count(); ++i) {
    const ChangedBox& box = drawn->boxes[i];
    // One box that is all of it: the whole fill is as cheap.
    if (box.left <= 0 && box.top <= 0 && box.right >= canvas.columns && box.bottom >= canvas.rows) return false;
  }
  for (std::size_t i = 0; i < drawn->boxes.Count(); ++i) {
    const ChangedBox& box = drawn->boxes[i];
    const int left = std::max(box.left, 0), right = std::min(box.right, canvas.columns);
    const int top = std::max(box.top, 0), bottom = std::min(box.bottom, canvas.rows);
    for (int y = top; y < bottom && left < right; ++y) {
      std::uint8_t* row = IndexedRow(canvas, y);
      std::fill(row + left, row + right, value);
    }
  }
  return true;
}

}  // namespace

void NoteBufferWrite() { ++bufferWrites; }
std::uint64_t BufferWriteCount() { return bufferWrites; }

// An unknown `dc` leaves `canvas` as it was, while the overload below resets it first.
bool CanvasOf(HDC dc, Canvas& canvas) {
  const DeviceContext* record = LookupDC(dc);
  return record != nullptr && CanvasOf(*record, canvas);
}

bool CanvasOf(const DeviceContext& dc, Canvas& canvas) {
  // Resetting lets a caller reuse a canvas: the fields of the other kind of target go back to null
  // or 0.
  canvas = Canvas{};
  if (!dc.isMemory) {
    const PixelTarget& target = dc.rgb;
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return false;
    canvas.rgb = target.pixels;
    canvas.pitch = target.pitch;
    canvas.originX = dc.originX;
    canvas.originY = dc.originY;
    // The context's clip box is in target pixels and may reach past the buffer: -5 to 700 on a
    // buffer 640 wide becomes 0 to 640.
    canvas.clipLeft = std::max(0, dc.clip.left);
    canvas.clipTop = std::max(0, dc.clip.top);
    canvas.clipRight = std::min(target.width, dc.clip.right);
    canvas.clipBottom = std::min(target.height, dc.clip.bottom);
    canvas.changed = target.changed;
    // Counted before the clip box is tested, and also for a canvas that is only read from, such as
    // the source of a BitBlt.
    NoteBufferWrite();
    return canvas.clipLeft < canvas.clipRight && canvas.clipTop < canvas.clipBottom;
  }
  IndexedTarget target;
  if (!IndexedTargetOf(dc, target) || target.width <= 0 || target.height <= 0) return false;
  canvas.indexed = true;
  canvas.bits = target.bits;
  canvas.stride = target.stride;
  canvas.columns = target.width;
  canvas.rows = target.height;
  canvas.topDown = target.topDown;
  canvas.colours = target.colours;
  canvas.colourCount = target.colourCount;
  canvas.drawn = target.drawn;
  // A DIB is clipped to its whole area only. The origin and the left and top edges keep their 0
  // from the reset, so logical coordinates are target pixels here.
  canvas.clipRight = target.width;
  canvas.clipBottom = target.height;
  return true;
}

std::uint32_t DeviceValue(const Canvas& canvas, COLORREF colour) {
  BYTE r = GetRValue(colour);
  BYTE g = GetGValue(colour);
  BYTE b = GetBValue(colour);
  // A COLORREF has red in its low byte, the buffer has it in bits 16-23, so the channels are put
  // together anew: RGB(255, 128, 0) is stored as 0xFF8000.
  if (!canvas.indexed) return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  // The static places are searched first, so that black lands on 0 and
  // white on 255 even when the middle of the table repeats them.
  int best = 0;
  // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry looked at is
  // always taken.
  int bestDistance = 1 << 30;
  auto consider = [&](int i) {
    if (i >= canvas.colourCount) return;
    int dr = canvas.colours[i].rgbRed - r;
    int dg = canvas.colours[i].rgbGreen - g;
    int db = canvas.colours[i].rgbBlue - b;
    int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so among equal entries the one searched first wins.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  };
  for (int i = 0; i < 10; ++i) consider(i);
  // Downwards, so that 255 is tried before any equal entry from 246 to 254.
  for (int i = 255; i >= 246; --i) consider(i);
  for (int i = 10; i < 246; ++i) consider(i);
  return static_cast<std::uint32_t>(best);
}

COLORREF ColourOfValue(const Canvas& canvas, std::uint32_t value) {
  if (!canvas.indexed) {
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
  }
  // An index past the end of a short colour table shows as black instead of reading beyond it.
  if (static_cast<int>(value) >= canvas.colourCount) return RGB(0, 0, 0);
  const RGBQUAD& quad = canvas.colours[value];
  return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}

std::uint32_t AllOnes(const Canvas& canvas) { return canvas.indexed ? 0xFFu : 0xFFFFFFu; }

void FillBox(const Canvas& canvas, int left, int top, int right, int bottom, SpanOp op, std::uint32_t value) {
  int x0 = std::max(left + canvas.originX, canvas.clipLeft);
  int x1 = std::min(right + canvas.originX, canvas.clipRight);
  int y0 = std::max(top + canvas.originY, canvas.clipTop);
  int y1 = std::min(bottom + canvas.originY, canvas.clipBottom);
  if (x0 >= x1 || y0 >= y1) return;
  const bool wholeDib = canvas.indexed && op == SpanOp::Set && x0 == 0 && y0 == 0 && x1 == canvas.columns &&
                        y1 == canvas.rows;
  if (wholeDib && RefillDrawnBoxes(canvas, static_cast<std::uint8_t>(value))) {
    NoteWritten(canvas, x0, y0, x1, y1, true, value);
    return;
  }
  NoteWritten(canvas, x0, y0, x1, y1, op == SpanOp::Set, value);
  if (canvas.indexed && op == SpanOp::Set && x0 == 0 && x1 == canvas.stride) {
    // Whole rows without padding lie end to end: one fill of the block is
    // far faster than a short fill per row.
    std::uint8_t* first = IndexedRow(canvas, canvas.topDown ? y0 : y1 - 1);
    std::memset(first, static_cast<int>(value & 0xFF), static_cast<std::size_t>(y1 - y0) * canvas.stride);
    return;
  }
  for (int y = y0; y < y1; ++y) {
    if (canvas.indexed) {
      std::uint8_t* row = IndexedRow(canvas, y);
      if (op == SpanOp::Set) {
        std::fill(row + x0, row + x1, static_cast<std::uint8_t>(value));
      } else {
        for (int x = x0; x < x1; ++x) row[x] = static_cast<std::uint8_t>(~row[x]);
      }
    } else {
      std::uint32_t* row = canvas.rgb + static_cast<std::ptrdiff_t>(y) * canvas.pitch;
      if (op == SpanOp::Set) {
        std::fill(row + x0, row + x1, value);
      } else {
        for (int x = x0; x < x1; ++x) row[x] ^= 0xFFFFFFu;
      }
    }
  }
}

// Going through FillBox gives each pixel the same clipping and noting as a box.
void PutPixel(const Canvas& canvas, int x, int y, SpanOp op, std::uint32_t value) {
  FillBox(canvas, x, y, x + 1, y + 1, op, value);
}

void BlendCoverage(const Canvas& canvas, const Coverage& coverage, int left, int top, int right, int bottom,
                   std::uint32_t value) {
  // In target pixels: the glyph cut to the box and to the clip box.
  const int cornerX = coverage.x + canvas.originX;
  const int cornerY = coverage.y + canvas.originY;
  const int x0 = std::max({cornerX, left + canvas.originX, canvas.clipLeft});
  const int x1 = std::min({cornerX + coverage.width, right + canvas.originX, canvas.clipRight});
  const int y0 = std::max({cornerY, top + canvas.originY, canvas.clipTop});
  const int y1 = std::min({cornerY + coverage.height, bottom + canvas.originY, canvas.clipBottom});
  if (x0 >= x1 || y0 >= y1) return;
  // The box around the pixels written, noted once when the glyph is done.
  int inkLeft = x1, inkTop = y1, inkRight = x0, inkBottom = y0;
  for (int ty = y0; ty < y1; ++ty) {
    // Rows and columns count from the glyph's own corner, so a glyph cut at the left or top still
    // reads the matching values.
    const std::uint8_t* alphas = coverage.values + static_cast<std::ptrdiff_t>(ty - cornerY) * coverage.width;
    for (int tx = x0; tx < x1; ++tx) {
      const unsigned alpha = alphas[tx - cornerX];
      if (alpha == 0 || (canvas.indexed && alpha < 128)) continue;
      inkLeft = std::min(inkLeft, tx), inkRight = std::max(inkRight, tx + 1);
      inkTop = std::min(inkTop, ty), inkBottom = std::max(inkBottom, ty + 1);
      if (canvas.indexed) {
        IndexedRow(canvas, ty)[tx] = static_cast<std::uint8_t>(value);
        continue;
      }
      std::uint32_t& pixel = canvas.rgb[static_cast<std::ptrdiff_t>(ty) * canvas.pitch + tx];
      // Full coverage bypasses Blend, whose rounding would leave a channel falling from 255 to 0
      // at 1.
      pixel = alpha >= 255 ? value : Blend(pixel, value, alpha);
    }
  }
  // The ink box began inside out, and stays so when no pixel was written.
  if (inkLeft >= inkRight) return;
  NoteWritten(canvas, inkLeft, inkTop, inkRight, inkBottom, false, value);
}

// Takes logical coordinates, and leaves `value` alone when it returns false.
bool ReadPixel(const Canvas& canvas, int x, int y, std::uint32_t& value) {
  int tx = x + canvas.originX;
  int ty = y + canvas.originY;
  if (tx < canvas.clipLeft || tx >= canvas.clipRight || ty < canvas.clipTop || ty >= canvas.clipBottom) return false;
  if (canvas.indexed) {
    value = IndexedRow(canvas, ty)[tx];
  } else {
    value = canvas.rgb[static_cast<std::ptrdiff_t>(ty) * canvas.pitch + tx] & 0xFFFFFFu;
  }
  return true;
}

bool ClipCopy(const Canvas& source, const Canvas& destination, int x, int y, int width, int height, int xSource,
              int ySource, CopySpan& span) {
  int sx = xSource + source.originX, sy = ySource + source.originY;
  int dx = x + destination.originX, dy = y + destination.originY;
  // Both corners move by the same amount, so each source pixel keeps its destination. With both
  // clip boxes and origins at 0, `xSource` -3, `x` 10 and `width` 20 give a shift of 3: the copy
  // runs from 0 to 13, 17 wide.
  int shiftLeft = std::max({0, source.clipLeft - sx, destination.clipLeft - dx});
  int shiftTop = std::max({0, source.clipTop - sy, destination.clipTop - dy});
  sx += shiftLeft, dx += shiftLeft, width -= shiftLeft;
  sy += shiftTop, dy += shiftTop, height -= shiftTop;
  // Measured from the shifted corners, so this must follow the shift.
  width = std::min({width, source.clipRight - sx, destination.clipRight - dx});
  height = std::min({height, source.clipBottom - sy, destination.clipBottom - dy});
  if (width <= 0 || height <= 0) return false;
  // Back to logical units, because ReadPixel and PutPixel add the origin again.
  span = CopySpan{sx - source.originX, sy - source.originY, dx - destination.originX, dy - destination.originY,
                  width, height};
  return true;
}

bool BrushValue(const Canvas& canvas, HBRUSH brush, std::uint32_t& value) {
  const auto* payload = static_cast<const Brush*>(PayloadOf(brush, ObjectKind::Brush));
  // `value` stays unset for a hollow brush, so callers must test the result first.
  if (payload == nullptr || payload->hollow) return false;
  value = DeviceValue(canvas, payload->colour);
  return true;
}

bool PenValue(const Canvas& canvas, HPEN pen, std::uint32_t& value, int& width, bool& dotted) {
  const auto* payload = static_cast<const Pen*>(PayloadOf(pen, ObjectKind::Pen));
  if (payload == nullptr || payload->style == PS_NULL) return false;
  value = DeviceValue(canvas, payload->colour);
  // A pen of width 0 still draws one pixel wide.
  width = std::max<int>(1, payload->width);
  dotted = payload->style == PS_DOT;
  return true;
}

}  // namespace platform::gdi
