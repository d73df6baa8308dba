// Paints a round, ribbed pumpkin with a stem inside an exact pixel box, and
// optionally carves a face into it.  The box is the figure's whole opaque
// extent: the stem's top is its top row, the widest ribs its side columns.
#pragma once

#include "tools/sprite_painter/canvas.h"
#include "tools/sprite_painter/faces.h"

namespace painter {

struct PumpkinShape {
  Box box;
  int ribs;           // 3 for the very small ones, 5 otherwise
  double stemHeight;  // how much of the box's height the stem stands above the body
  double stemWidth;   // stem thickness at its base, as a share of the box's width
  double stemLean;    // pixels the stem's top leans to the right (negative: left)
};

void PaintPumpkin(Canvas& canvas, const PumpkinShape& shape, Face face);

}  // namespace painter
