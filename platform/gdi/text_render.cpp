// Draws glyph runs into a window's RGB backing buffer (anti-aliased: each
// glyph's coverage blends the text colour over what is there) or into an
// 8-bit DIB (no blending there: a pixel takes the palette entry nearest the
// text colour where a glyph covers it at least half).  Every write is
// checked against the clip box and the target's bounds.
#include "platform/gdi/text_render.h"

#include <algorithm>
#include <climits>

namespace platform::gdi {
namespace {

struct Box {
  int left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

Box Intersect(Box a, const Box& b) {
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  return a;
}

std::uint32_t ToXrgb(COLORREF colour) {
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
         GetBValue(colour);
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  if (alpha >= 255) return over;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int u = static_cast<int>((under >> shift) & 0xFF);
    const int o = static_cast<int>((over >> shift) & 0xFF);
    const int c = u + ((o - u) * static_cast<int>(alpha) + 127) / 255;
    out |= static_cast<std::uint32_t>(c) << shift;
  }
  return out;
}

// Where a DC's pixels live and how one of them is written.
class TextCanvas {
 public:
  explicit TextCanvas(DeviceContext& dc) : dc_(dc) {
    if (dc.kind == TargetKind::Rgb && dc.rgb.pixels != nullptr) {
      rgb_ = true;
      bounds_ = Intersect({0, 0, dc.rgb.width, dc.rgb.height}, {dc.clip.left, dc.clip.top, dc.clip.right, dc.clip.bottom});
    } else if (dc.kind == TargetKind::Indexed && IndexedTargetOf(dc, indexed_) && indexed_.bits != nullptr) {
      bounds_ = {0, 0, indexed_.width, indexed_.height};
    } else {
      bounds_ = {0, 0, 0, 0};
    }
  }

  const Box& Bounds() const { return bounds_; }
  int OriginX() const { return dc_.originX; }
  int OriginY() const { return dc_.originY; }

  // (x, y) in target pixels, already inside Bounds().
  void Put(int x, int y, COLORREF colour, unsigned alpha) {
    if (alpha == 0) return;
    if (rgb_) {
      std::uint32_t& pixel = dc_.rgb.pixels[static_cast<std::ptrdiff_t>(y) * dc_.rgb.pitch + x];
      pixel = Blend(pixel, ToXrgb(colour), alpha);
      return;
    }
    if (alpha < 128) return;
    const int row = indexed_.topDown ? y : indexed_.height - 1 - y;
    indexed_.bits[static_cast<std::ptrdiff_t>(row) * indexed_.stride + x] = NearestIndex(colour);
  }

 private:
  std::uint8_t NearestIndex(COLORREF colour) const {
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < indexed_.colourCount && i < 256; ++i) {
      const RGBQUAD& q = indexed_.colours[i];
      const long dr = q.rgbRed - GetRValue(colour), dg = q.rgbGreen - GetGValue(colour), db = q.rgbBlue - GetBValue(colour);
      const long distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return static_cast<std::uint8_t>(best);
  }

  DeviceContext& dc_;
  bool rgb_ = false;
  IndexedTarget indexed_;
  Box bounds_{};
};

}  // namespace

void DrawRun(DeviceContext& dc, FontFace& face, int x, int y, const char* chars, int count,
             const std::uint8_t* marked, const LogicalClip& extraClip) {
  TextCanvas canvas(dc);
  Box clip = canvas.Bounds();
  const int ox = canvas.OriginX(), oy = canvas.OriginY();
  if (extraClip.active)
    clip = Intersect(clip, {extraClip.left + ox, extraClip.top + oy, extraClip.right + ox, extraClip.bottom + oy});
  if (clip.Empty() || chars == nullptr || count <= 0) return;

  const TEXTMETRIC& metrics = face.Metrics();
  const int top = y + oy;
  if (dc.backMode == OPAQUE) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += face.Advance(static_cast<std::uint8_t>(chars[i]));
    const Box cell = Intersect(clip, {x + ox, top, x + ox + width, top + metrics.tmHeight});
    for (int py = cell.top; py < cell.bottom; ++py)
      for (int px = cell.left; px < cell.right; ++px) canvas.Put(px, py, dc.backColour, 255);
  }

  int pen = x + ox;
  for (int i = 0; i < count; ++i) {
    const Glyph& glyph = face.GlyphOf(static_cast<std::uint8_t>(chars[i]));
    const int left = pen + glyph.offsetX;
    const Box area = Intersect(clip, {left, top, left + glyph.width, top + glyph.height});
    for (int py = area.top; py < area.bottom; ++py) {
      const std::uint8_t* row = glyph.coverage.data() + static_cast<std::ptrdiff_t>(py - top) * glyph.width;
      for (int px = area.left; px < area.right; ++px) canvas.Put(px, py, dc.textColour, row[px - left]);
    }
    if (marked != nullptr && marked[i] != 0) {
      const int underlineY = top + metrics.tmAscent + 1;
      if (underlineY >= clip.top && underlineY < clip.bottom)
        for (int px = std::max(pen, clip.left); px < std::min(pen + glyph.advance, clip.right); ++px)
          canvas.Put(px, underlineY, dc.textColour, 255);
    }
    pen += glyph.advance;
  }
}

}  // namespace platform::gdi
