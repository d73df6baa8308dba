// Native windows that another program destroyed (xdotool windowclose, a
// window manager's "kill"): SDL reports nothing for them, so the backend
// looks at the raw X events itself.  Such a window is never handed back to
// SDL: destroying one whose X window is already gone waits for ever for an
// unmapping that cannot come.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The X window a raw event says was destroyed, or 0 for any other event.
unsigned long DestroyedXWindow(const SDL_SysWMEvent& event);

// The X window that shows `window` now, or 0 off X11.
unsigned long XWindowOf(SDL_Window* window);

}  // namespace platform::sdl
