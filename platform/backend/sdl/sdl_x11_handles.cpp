/*
 * Gets the X display and window from SDL's window-manager info, and builds an invisible cursor
 * from an empty bitmap.
 */
#include "platform/backend/sdl/sdl_x11_handles.h"

#include <SDL_syswm.h>

namespace platform::sdl {

std::optional<X11Handles> X11HandlesOf(SDL_Window* window) {
  if (window == nullptr) return std::nullopt;
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Handles{info.info.x11.display, info.info.x11.window};
}

Cursor MakeBlankCursor(Display* display, Window anyWindow) {
  const char nothing[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(display, anyWindow, nothing, 1, 1);
  XColor black{};
  // The zero bitmap is also the mask, so no pixel is drawn and the colour never shows.
  const Cursor cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
  XFreePixmap(display, blank);
  return cursor;
}

}  // namespace platform::sdl
