// Which SDL renderer a window gets when it needs one (no surface of its own,
// the frame rate drawn over it, or a daemon's window).
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The platform composes every pixel itself, so a renderer only copies the
// frame.  On X11 that is SDL's software renderer, which draws through the
// window's own image and loads no OpenGL (which a system may not have);
// SDL2 on Wayland has no such image, and there its accelerated renderer is
// the way to the screen.  A renderer the user names in SDL_RENDER_DRIVER is
// taken first.  Null when none can be made.
SDL_Renderer* CreateRendererFor(SDL_Window* window, bool vsync);

}  // namespace platform::sdl
