// Inside USER: the scroll bar control's record and geometry, shared by its
// behaviour (scroll_bar_control.cpp) and its look (scroll_bar_paint.cpp).
#pragma once

#include <cstdint>

#include "platform/user/user.h"

namespace platform::user {

// The control's own messages behind SetScrollPos and its friends.
inline constexpr UINT SBM_SETPOS_PRIVATE = WM_USER + 0x60;
inline constexpr UINT SBM_GETPOS_PRIVATE = WM_USER + 0x61;
inline constexpr UINT SBM_SETRANGE_PRIVATE = WM_USER + 0x62;
inline constexpr UINT SBM_GETRANGE_PRIVATE = WM_USER + 0x63;

enum class BarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarState {
  std::int16_t minimum = 0;
  std::int16_t maximum = 100;
  std::int16_t position = 0;
  BarPart pressed = BarPart::None;  // the part held down with the mouse
  bool pressedInside = false;       // the pointer is still over it
  int pressedX = 0;                 // where the pointer is while a part is held
  bool dragging = false;
  int dragLeft = 0;                 // where the dragged thumb is drawn
  bool focused = false;
  bool keyScrolled = false;         // a key sent a code; its release ends the scroll
};

struct BarGeometry {
  int width = 0, height = 0;
  int arrow = 0;       // width of each arrow button
  int thumb = 0;       // width of the thumb
  int thumbLeft = 0;   // where the thumb starts
  int trackLeft = 0, trackRight = 0;
};

BarGeometry GeometryOf(const RECT& client, const ScrollBarState& state);
BarPart PartAt(const BarGeometry& geometry, int x);
// The position a thumb drawn at `thumbLeft` stands for.
std::int16_t PositionForThumb(const BarGeometry& geometry, const ScrollBarState& state, int thumbLeft);

void PaintScrollBar(HDC dc, const RECT& client, const ScrollBarState& state, bool enabled);

}  // namespace platform::user
