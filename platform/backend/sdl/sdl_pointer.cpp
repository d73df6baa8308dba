/*
 * Asks the X server for the pointer and falls back on SDL's global mouse state.
 */
#include "platform/backend/sdl/sdl_pointer.h"

#include <X11/Xlib.h>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {

void DesktopPointer(SDL_Window* window, int& x, int& y) {
  if (const std::optional<X11Handles> handles = X11HandlesOf(window)) {
    Display* display = handles->display;
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // False when the pointer is on another X screen; SDL's values then replace x and y.
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &buttons)) {
      return;
    }
  }
  SDL_GetGlobalMouseState(&x, &y);
}

}  // namespace platform::sdl
