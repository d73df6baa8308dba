// The monitors RandR reports for an X screen.  RandR's monitor list is read
// through libXrandr, opened at run time like SDL opens it; without it, or
// off X11, there are no monitors to read and the screen is SDL's display 0.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

// RandR's active monitors of `root` on `display` (an X Display*) into
// `result`, the primary one first; none without RandR.
void ReadMonitors(void* display, unsigned long root, std::vector<SDL_Rect>& result);
// The primary monitor inside `display` (desktop pixels), or `display`.
SDL_Rect PrimaryMonitorIn(const SDL_Rect& display);
// The monitor of `window`'s screen that holds (x, y), or `fallback`.
SDL_Rect MonitorAt(SDL_Window* window, int x, int y, const SDL_Rect& fallback);

}  // namespace platform::sdl
