// WinGBitBlt: the copy of an 8-bit surface into a window, each index shown
// as the current system palette's colour, as a palette device's colour
// table would show it.  The surface's own colour table plays no part.  The
// copy is the hot path of every frame: one table built per call, then only
// the pixels whose index changed since the last copy are converted (see
// shown_indices.cpp), and only those are noted for the next present.
#include <algorithm>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/palette_device.h"
#include "platform/gdi/pixel_target.h"
#include "platform/wing/shown_indices.h"
#include "platform/wing/wing.h"


BOOL WinGBitBlt(HDC destination, std::int16_t xDest, std::int16_t yDest, std::int16_t width, std::int16_t height,
                HDC source, std::int16_t xSource, std::int16_t ySource) {
  const std::uint64_t writesBefore = platform::gdi::BufferWriteCount();
  platform::gdi::Canvas to, from;
  if (!platform::gdi::CanvasOf(destination, to)) return FALSE;
  // The source's record is kept: its bitmap also holds what was last shown.
  const platform::gdi::DeviceContext* sourceContext = platform::gdi::LookupDC(source);
  if (sourceContext == nullptr || !platform::gdi::CanvasOf(*sourceContext, from) || !from.indexed) return FALSE;
  // Clip against the surface and the window's clip box together; from here
  // on both corners are in target pixels (a surface's origin is its corner).
  platform::gdi::CopySpan span;
  if (!platform::gdi::ClipCopy(from, to, xDest, yDest, width, height, xSource, ySource, span)) return TRUE;
  const int sx = span.sx, sy = span.sy;
  const int dx = span.dx + to.originX, dy = span.dy + to.originY;
  const int w = span.width, h = span.height;

  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = platform::gdi::SystemPaletteColour(i);

  if (to.indexed) {
    // Surface to surface moves indices as they are.
    for (int r = 0; r < h; ++r) {
      int sourceRow = from.topDown ? sy + r : from.rows - 1 - (sy + r);
      int destinationRow = to.topDown ? dy + r : to.rows - 1 - (dy + r);
      std::copy_n(from.bits + static_cast<std::ptrdiff_t>(sourceRow) * from.stride + sx, w,
                  to.bits + static_cast<std::ptrdiff_t>(destinationRow) * to.stride + dx);
    }
    if (to.drawn != nullptr) to.drawn->Add(dx, dy, dx + w, dy + h);
    return TRUE;
  }
  // Frame row sy + r lives at memory row sy + r of a top-down surface and at
  // rows - 1 - (sy + r) of a bottom-up one.
  const std::ptrdiff_t firstRow = from.topDown ? sy : from.rows - 1 - sy;
  platform::wing::IndexCopy copy;
  copy.firstSourceRow = from.bits + firstRow * from.stride + sx;
  copy.sourceStep = from.topDown ? from.stride : -static_cast<std::ptrdiff_t>(from.stride);
  copy.firstDestinationRow = to.rgb + static_cast<std::ptrdiff_t>(dy) * to.pitch + dx;
  copy.pitch = to.pitch;
  copy.x = dx;
  copy.y = dy;
  copy.width = w;
  copy.height = h;
  copy.colours = lut;
  copy.changed = to.changed;
  platform::gdi::DibBitmap* surface = platform::gdi::DibBitmapOf(sourceContext->bitmap);
  if (surface == nullptr) return FALSE;
  // The drawn area speaks of the whole surface only.
  const bool whole = sx == 0 && sy == 0 && w == surface->width && h == surface->rows;
  if (surface->drawn.watched && whole) copy.drawn = &surface->drawn;
  platform::wing::ShowIndices(copy, writesBefore, surface->shown);
  return TRUE;
}
