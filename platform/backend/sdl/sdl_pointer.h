// Where the pointer really is.  SDL keeps its global position from raw
// device motion only, so a pointer another program warped, or moved while
// it held the pointer grab, is missed; on X11 the server is asked itself.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The pointer on the desktop, in desktop pixels; `window` is any window of
// ours (it names the X connection), or null.  `screen`, when given, is the
// X screen the pointer is on (0 where that cannot be told).
void DesktopPointer(SDL_Window* window, int& x, int& y, int* screen = nullptr);

}  // namespace platform::sdl
