// SetPixel and GetPixel.  A pixel outside the clip box is left alone and
// reads as CLR_INVALID (0xFFFFFFFF), as on the old GDI.
#include "platform/gdi/canvas.h"

namespace {
constexpr COLORREF kInvalidColour = 0xFFFFFFFF;
}

COLORREF SetPixel(HDC dc, std::int16_t x, std::int16_t y, COLORREF colour) {
  platform::gdi::Canvas canvas;
  if (!platform::gdi::CanvasOf(dc, canvas)) return kInvalidColour;
  std::uint32_t value = platform::gdi::DeviceValue(canvas, colour);
  std::uint32_t old = 0;
  if (!platform::gdi::ReadPixel(canvas, x, y, old)) return kInvalidColour;
  platform::gdi::PutPixel(canvas, x, y, platform::gdi::SpanOp::Set, value);
  return platform::gdi::ColourOfValue(canvas, value);
}

COLORREF GetPixel(HDC dc, std::int16_t x, std::int16_t y) {
  platform::gdi::Canvas canvas;
  std::uint32_t value = 0;
  if (!platform::gdi::CanvasOf(dc, canvas) || !platform::gdi::ReadPixel(canvas, x, y, value)) return kInvalidColour;
  return platform::gdi::ColourOfValue(canvas, value);
}
