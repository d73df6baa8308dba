// The X connection and window behind an SDL window, for what SDL does not do
// itself on X11 (grabs the server confirms, monitors, the real pointer).
// Off X11 there are none, and each caller falls back to SDL's own way.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <optional>

namespace platform::sdl {

struct X11Handles {
  Display* display = nullptr;
  Window window = 0;
};

// SDL's own connection and the X window that shows `window` now; nothing
// when `window` is null or not on X11.
std::optional<X11Handles> X11HandlesOf(SDL_Window* window);

// A cursor of one transparent pixel, made on `display` for the screen of
// `anyWindow`; the caller frees it.
Cursor MakeBlankCursor(Display* display, Window anyWindow);

}  // namespace platform::sdl
