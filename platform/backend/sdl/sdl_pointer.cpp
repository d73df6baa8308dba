#include "platform/backend/sdl/sdl_pointer.h"

#include <X11/Xlib.h>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {

void DesktopPointer(SDL_Window* window, int& x, int& y, int* screen) {
  if (screen != nullptr) *screen = 0;
  if (const std::optional<X11Handles> handles = X11HandlesOf(window)) {
    Display* display = handles->display;
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // On another screen the answer is False, but the position is still
    // the pointer's on that screen's root.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &buttons);
    if (root != 0) {
      for (int i = 0; screen != nullptr && i < ScreenCount(display); ++i) {
        if (RootWindow(display, i) == root) *screen = i;
      }
      return;
    }
  }
  SDL_GetGlobalMouseState(&x, &y);
}

}  // namespace platform::sdl
