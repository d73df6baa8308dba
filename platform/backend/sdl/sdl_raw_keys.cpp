// Only X11 is looked at; on other window systems SDL's own key events are
// all there is.
#include "platform/backend/sdl/sdl_raw_keys.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

void WatchRawKeys() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool IsRawKeyEvent(const SDL_SysWMEvent& event, bool& down) {
  if (event.msg == nullptr || event.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& raw = event.msg->msg.x11.event;
  if (raw.type != KeyPress && raw.type != KeyRelease) return false;
  down = raw.type == KeyPress;
  return true;
}

}  // namespace platform::sdl
