// Inside GDI: the record behind every HDC.  Drawing (gdi/*.cpp) and text
// (gdi/text*.cpp) both work through it; the drawing objects it selects are
// in gdi_objects.h, below it.
#pragma once

#include <cstdint>

#include "platform/gdi/drawn_area.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_target.h"

namespace platform::gdi {

// What a memory context (WinG or compatible DC) draws on: the 8-bit DIB
// selected into it.
struct IndexedTarget {
  std::uint8_t* bits = nullptr;  // first byte of the DIB's pixel memory
  int width = 0;
  int height = 0;                // rows, always positive
  int stride = 0;                // bytes per row in memory
  bool topDown = false;          // memory row 0 is the top row
  const RGBQUAD* colours = nullptr;  // the DIB's colour table
  int colourCount = 0;
  DrawnArea* drawn = nullptr;        // where writes are noted
};

// A context that is not a memory context draws on `rgb`, a window's
// 0x00RRGGBB backing buffer, when it has one (the screen's context has none).
struct DeviceContext {
  // Logical (0, 0) lands on (originX, originY) of `rgb`, and nothing is drawn
  // outside `clip` (target pixels).
  PixelTarget rgb;
  int originX = 0;
  int originY = 0;
  ClipBox clip;
  HWND window = 0;
  bool isMemory = false;      // made by CreateCompatibleDC or WinGCreateDC
  HBITMAP bitmap = 0;         // memory contexts: the selected bitmap
  HPALETTE palette = 0;       // the selected logical palette
  bool paletteBackground = false;  // SelectPalette asked for a background palette
  HBRUSH brush = 0;           // the selected brush (white solid brush by default)
  HPEN pen = 0;               // the selected pen (black, one pixel, by default)
  HFONT font = 0;             // the selected font (0: the system font)
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backColour = RGB(255, 255, 255);
  std::int16_t backMode = OPAQUE;
  POINT penPosition{0, 0};
};

// Null for a handle that is not a live device context.
DeviceContext* LookupDC(HDC dc);
// The 8-bit DIB a memory context draws on; false when none is selected.
bool IndexedTargetOf(const DeviceContext& dc, IndexedTarget& target);
// The screen's device context, for GetDC with no window (palette queries).
HDC CreateScreenDC();
// Frees a context made by CreateTargetDC or CreateScreenDC.
void ReleaseTargetDC(HDC dc);
// True when some live device context (or one of its saved states) holds it.
bool IsSelectedAnywhere(HGDIOBJ object);

}  // namespace platform::gdi
