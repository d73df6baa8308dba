// Waiting on X11 until the next deadline without polling: the process
// sleeps in poll() on SDL's X connection and on the termination pipe, so a
// window event or a signal wakes it at once and nothing else does.
#pragma once

#include <X11/Xlib.h>

namespace platform::sdl {

// Sends what Xlib holds for the server, then sleeps until the connection
// has something to read, `wakeFd` (when not -1) is readable, or `timeoutMs`
// has passed.  Returns at once when Xlib already holds unread events.
void WaitOnX11(Display* display, int wakeFd, int timeoutMs);

}  // namespace platform::sdl
