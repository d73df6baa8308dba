#include "platform/backend/sdl/sdl_pointer.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

void DesktopPointer(SDL_Window* window, int& x, int& y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    Display* display = info.info.x11.display;
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &buttons)) {
      return;
    }
  }
  SDL_GetGlobalMouseState(&x, &y);
}

}  // namespace platform::sdl
