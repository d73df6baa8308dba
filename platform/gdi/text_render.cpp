// Draws glyph runs into a window's RGB backing buffer (anti-aliased: each
// glyph's coverage blends the text colour over what is there) or into an
// 8-bit DIB (no blending there: a pixel takes the index any other drawing
// call gives the text colour where a glyph covers it at least half).  Every
// write is checked against the clip box and the target's bounds.
#include "platform/gdi/text_render.h"

#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/gdi/text_layout.h"

namespace platform::gdi {

void DrawRun(const DeviceContext& dc, FontFace& face, int x, int y, const char* chars, int count,
             const std::uint8_t* marked, const LogicalClip& extraClip) {
  Canvas canvas;
  if (chars == nullptr || count <= 0 || !CanvasOf(dc, canvas)) return;
  // The DC's clip box and the extra clip together, in logical units.
  int clipLeft = canvas.clipLeft - canvas.originX, clipTop = canvas.clipTop - canvas.originY;
  int clipRight = canvas.clipRight - canvas.originX, clipBottom = canvas.clipBottom - canvas.originY;
  if (extraClip.active) {
    clipLeft = std::max(clipLeft, extraClip.left), clipTop = std::max(clipTop, extraClip.top);
    clipRight = std::min(clipRight, extraClip.right), clipBottom = std::min(clipBottom, extraClip.bottom);
  }
  auto fill = [&](int left, int top, int right, int bottom, std::uint32_t value) {
    FillBox(canvas, std::max(left, clipLeft), std::max(top, clipTop), std::min(right, clipRight),
            std::min(bottom, clipBottom), SpanOp::Set, value);
  };

  const TEXTMETRIC& metrics = face.Metrics();
  const std::uint32_t text = DeviceValue(canvas, dc.textColour);
  if (dc.backMode == OPAQUE)
    fill(x, y, x + MeasureRun(face, chars, count), y + metrics.tmHeight, DeviceValue(canvas, dc.backColour));

  int pen = x;
  for (int i = 0; i < count; ++i) {
    const Glyph& glyph = face.GlyphOf(static_cast<std::uint8_t>(chars[i]));
    const Coverage coverage{glyph.coverage.data(), pen + glyph.offsetX, y, glyph.width, glyph.height};
    BlendCoverage(canvas, coverage, clipLeft, clipTop, clipRight, clipBottom, text);
    if (marked != nullptr && marked[i] != 0) {
      const int underline = y + metrics.tmAscent + 1;
      fill(pen, underline, pen + glyph.advance, underline + 1, text);
    }
    pen += glyph.advance;
  }
}

}  // namespace platform::gdi
