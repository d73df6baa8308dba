// The pointer's buttons as the platform knows them: left, right and middle
// (0, 1 and 2), the three the old platform had.  X numbers its buttons 1
// (left), 2 (middle), 3 (right), 4 to 7 (the wheel's four directions, a press
// and a release per notch) and 8 on (side buttons); SDL passes them on as its
// own buttons and its wheel.  Every path that hears of a button, SDL's and
// the raw X events of windows SDL does not know (a cover, the lock's
// backstop), asks here, so that a button means the same wherever the pointer
// is: a side button is the middle one, and a turn of the wheel is a whole
// click of the middle one, so that it ends the saver like any button.
#pragma once

#include <SDL.h>

#include "platform/backend/backend.h"

namespace platform::sdl {

// The platform's button for SDL's button `button`.
int PlatformButtonOfSdl(Uint8 button);

// The platform's events for X's press (`press`) or release of button
// `xButton`, each a copy of `base` (its window and position) of the kind it
// is, into `out`; returns how many (0 to 2).  A notch of the wheel is the
// middle button's press and release on X's press, and nothing on its
// release.
int PlatformEventsOfXButton(unsigned xButton, bool press, const InputEvent& base, InputEvent out[2]);

// A turn of the wheel as SDL reports it: the same as one notch from X.
int PlatformEventsOfWheel(const InputEvent& base, InputEvent out[2]);

}  // namespace platform::sdl
