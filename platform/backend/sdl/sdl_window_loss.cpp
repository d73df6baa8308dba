// Only X11 is looked at: elsewhere a window is not destroyed by others.
#include "platform/backend/sdl/sdl_window_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {

unsigned long DestroyedXWindow(const SDL_SysWMEvent& event) {
  if (event.msg == nullptr || event.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& raw = event.msg->msg.x11.event;
  return raw.type == DestroyNotify ? raw.xdestroywindow.window : 0;
}

unsigned long XWindowOf(SDL_Window* window) {
  const std::optional<X11Handles> x = X11HandlesOf(window);
  return x ? x->window : 0;
}

}  // namespace platform::sdl
