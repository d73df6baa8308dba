// What the desktop's frame around a decorated window shows, told to the
// window manager before the window is mapped: the window's icon, that it is
// a dialog, and which title-bar buttons it has.
#pragma once

#include <SDL.h>

#include "platform/backend/backend.h"

namespace platform::sdl {

// A decorated window, made hidden and described: window managers read the
// type and the buttons when they first manage a window, so the caller shows
// it only now.  Null when SDL cannot make it.
SDL_Window* CreateDecoratedWindow(const char* title, int x, int y, int width, int height,
                                  const NativeWindowDesc& desc);

}  // namespace platform::sdl
