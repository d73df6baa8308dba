// How the window manager hands a window's pixels to GDI.  Each window keeps
// a 0x00RRGGBB backing buffer; a device context on it draws there with its
// logical origin at the client area's corner and everything clipped.
#pragma once

#include <cstdint>

#include "platform/gdi/changed_area.h"
#include "platform/types.h"

namespace platform::gdi {

struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;  // pixels per row
  int width = 0;
  int height = 0;
  ChangedArea* changed = nullptr;  // where drawing notes what it wrote, when someone keeps track
};

struct ClipBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A device context that draws into `target`.  Logical (0, 0) lands on
// (originX, originY) of the target; nothing is drawn outside `clip`, given
// in target pixels.  `window` is remembered for WindowFromDC.
HDC CreateTargetDC(const PixelTarget& target, int originX, int originY, const ClipBox& clip, HWND window);
HWND WindowFromDC(HDC dc);

// A count of the times anything may have written into a window's buffer:
// every drawing call on one, and every write the window manager makes
// itself (NoteBufferWrite).  WinGBitBlt trusts what it remembers of a
// buffer only while nothing else has written since.
void NoteBufferWrite();
std::uint64_t BufferWriteCount();

}  // namespace platform::gdi
