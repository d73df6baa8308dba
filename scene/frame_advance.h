// One tick of the animation: show the frame composed on the last tick, then
// compose the next one (black, the moon, witches, pumpkins, jack-o-lanterns).
// The screen therefore always lags one tick behind the motion.
#pragma once

#include "platform/types.h"
#include "scene/scene_model.h"

void AdvanceFrame(HWND window);
// Moves one Hopper by one tick; `entry` is the image of its kind's table it is drawn with.
void HopStep(Hopper& hopper, const SpriteImage& entry);
// Copies the whole surface to `dc`, which has the identity palette selected
// and realized.  Always reports 1.
BOOL PresentFrame(HDC dc);

// The second half of a tick: clear, moon, then every figure moved and drawn.
// Without a surface the figures still move but nothing is drawn.
void ComposeFrame();
// Finds the opaque runs of every loaded image, once, so that the tick only
// copies runs.  LoadSpriteTables calls it; a table filled another way needs
// it again, or its images go through BlitTransparent.
void PrepareFigureSpans();
