// Only X11 is looked at: elsewhere a window is not destroyed by others.
#include "platform/backend/sdl/sdl_window_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

unsigned long DestroyedXWindow(const SDL_SysWMEvent& event) {
  if (event.msg == nullptr || event.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& raw = event.msg->msg.x11.event;
  return raw.type == DestroyNotify ? raw.xdestroywindow.window : 0;
}

unsigned long XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

}  // namespace platform::sdl
