// How a horizontal scroll bar looks and where its parts lie: two square
// arrow buttons, a dithered track and a square raised thumb.  A disabled bar
// shows grey arrows and no thumb; the focused bar a dotted mark on the thumb.
#include <algorithm>

#include "platform/user/controls/controls.h"
#include "platform/user/controls/scroll_bar.h"

namespace platform::user {
namespace {

void RaisedBox(HDC dc, const RECT& box, bool pushed) {
  FillSolid(dc, box.left, box.top, box.right, box.bottom, kFaceColour);
  if (pushed) {
    FrameEdges(dc, box, kShadowColour, kShadowColour);
    return;
  }
  FrameEdges(dc, box, kFaceColour, kDarkColour);
  FrameEdges(dc, Rect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1), kLightColour, kShadowColour);
}

// A small solid triangle pointing left or right, centred in `box`.
void Arrow(HDC dc, const RECT& box, bool left, COLORREF ink, int shift) {
  const int height = box.bottom - box.top;
  const int size = std::max(2, (height - 4) / 3);  // half the triangle's height
  const int cx = (box.left + box.right) / 2 + shift;
  const int cy = (box.top + box.bottom) / 2 + shift;
  for (int column = 0; column < size; ++column) {
    const int x = left ? cx - size / 2 + column : cx + size / 2 - column;
    FillSolid(dc, x, cy - column, x + 1, cy + column + 1, ink);
  }
}

}  // namespace

BarGeometry GeometryOf(const RECT& client, const ScrollBarState& state) {
  BarGeometry g;
  g.width = client.right - client.left;
  g.height = client.bottom - client.top;
  g.arrow = std::min(g.height, g.width / 2);
  g.trackLeft = g.arrow;
  g.trackRight = g.width - g.arrow;
  const int track = g.trackRight - g.trackLeft;
  g.thumb = track >= g.arrow + 2 ? g.arrow : 0;
  g.thumbLeft = g.trackLeft;
  if (g.thumb > 0 && state.maximum > state.minimum) {
    const long span = long{state.maximum} - state.minimum;
    const long offset = std::clamp<long>(long{state.position} - state.minimum, 0, span);
    g.thumbLeft = g.trackLeft + static_cast<int>(offset * (track - g.thumb) / span);
  }
  return g;
}

BarPart PartAt(const BarGeometry& g, int x) {
  if (x < 0 || x >= g.width) return BarPart::None;
  if (x < g.trackLeft) return BarPart::LineUp;
  if (x >= g.trackRight) return BarPart::LineDown;
  if (g.thumb == 0) return BarPart::None;
  if (x < g.thumbLeft) return BarPart::PageUp;
  if (x >= g.thumbLeft + g.thumb) return BarPart::PageDown;
  return BarPart::Thumb;
}

std::int16_t PositionForThumb(const BarGeometry& g, const ScrollBarState& state, int thumbLeft) {
  const int travel = g.trackRight - g.trackLeft - g.thumb;
  if (travel <= 0 || state.maximum <= state.minimum) return state.minimum;
  const long span = long{state.maximum} - state.minimum;
  const long offset = std::clamp(thumbLeft - g.trackLeft, 0, travel);
  // Rounded to the nearest position, so that each end is reachable.
  return static_cast<std::int16_t>(state.minimum + (offset * span + travel / 2) / travel);
}

void PaintScrollBar(HDC dc, const RECT& client, const ScrollBarState& state, bool enabled) {
  const BarGeometry g = GeometryOf(client, state);
  // The track: white and grey dots, as the old bars showed it.
  FillSolid(dc, g.trackLeft, 0, g.trackRight, g.height, kFaceColour);
  for (int y = 0; y < g.height; ++y)
    for (int x = g.trackLeft + ((y & 1) != 0 ? 1 : 0); x < g.trackRight; x += 2)
      SetPixel(dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kLightColour);
  const COLORREF ink = enabled ? kDarkColour : kShadowColour;
  const bool upPushed = state.pressed == BarPart::LineUp && state.pressedInside;
  const bool downPushed = state.pressed == BarPart::LineDown && state.pressedInside;
  const RECT up = Rect(0, 0, g.arrow, g.height);
  const RECT down = Rect(g.trackRight, 0, g.width, g.height);
  RaisedBox(dc, up, upPushed);
  RaisedBox(dc, down, downPushed);
  Arrow(dc, up, true, ink, upPushed ? 1 : 0);
  Arrow(dc, down, false, ink, downPushed ? 1 : 0);
  if (!enabled || g.thumb == 0) return;
  if (state.pressedInside && (state.pressed == BarPart::PageUp || state.pressed == BarPart::PageDown)) {
    const int from = state.pressed == BarPart::PageUp ? g.trackLeft : g.thumbLeft + g.thumb;
    const int to = state.pressed == BarPart::PageUp ? g.thumbLeft : g.trackRight;
    FillSolid(dc, from, 0, to, g.height, kDarkColour);
  }
  const int left = state.dragging ? state.dragLeft : g.thumbLeft;
  const RECT thumb = Rect(left, 0, left + g.thumb, g.height);
  RaisedBox(dc, thumb, false);
  if (state.focused) DottedRect(dc, Rect(thumb.left + 2, thumb.top + 2, thumb.right - 2, thumb.bottom - 2));
}

}  // namespace platform::user
