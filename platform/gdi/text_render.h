// Inside GDI: puts a run of characters on a device context's target with its
// font and colours.  TextOut and DrawText both draw through here.
#pragma once

#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"

namespace platform::gdi {

struct LogicalClip {
  bool active = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // logical units; right and bottom lie outside
};

// Draws `count` characters with the top of their cell at logical (x, y).
// In OPAQUE mode the cell (the run's width by the font's height) is first
// filled with the back colour.  `marked`, when given, has one entry per
// character; a non-zero entry underlines that character.  Nothing is drawn
// outside the DC's clip, the target, or `extraClip` when it is active.
void DrawRun(const DeviceContext& dc, FontFace& face, int x, int y, const char* chars, int count,
             const std::uint8_t* marked, const LogicalClip& extraClip);

}  // namespace platform::gdi
