// Sleeping on the X connection and the termination pipe until the next
// deadline, so that one frame costs one wake-up.
#include "platform/backend/sdl/x11_wait.h"

#include <poll.h>

namespace platform::sdl {

void WaitOnX11(Display* display, int wakeFd, int timeoutMs) {
  XFlush(display);
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  pollfd readable[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
  poll(readable, wakeFd >= 0 ? 2 : 1, timeoutMs);
}

}  // namespace platform::sdl
