// The witch: a black silhouette on a broomstick, flying to the left.
#pragma once

#include "tools/sprite_painter/canvas.h"

namespace painter {

// Paints her inside `box`, which her hat tip, broom and boot just reach.
void PaintWitch(Canvas& canvas, const Box& box);

}  // namespace painter
