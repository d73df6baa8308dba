// The window procedure of the full-screen saver window: it builds the scene
// when the window is created, advances it on every timer tick, repaints from
// the off-screen surface, keeps the identity palette realized and releases
// the timer, surface and palette when the window is destroyed.
#pragma once

#include "platform/types.h"

inline constexpr UINT kAnimationTimerId = 200;

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
