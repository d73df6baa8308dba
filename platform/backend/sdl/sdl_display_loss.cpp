// Only async-signal-safe calls in the I/O handler: it can run from inside any
// Xlib call, with any lock of ours or SDL's held, so it uses write() and
// _exit() and touches nothing else.  Nothing is lost by _exit: profile
// writes replace their file atomically.
#include "platform/backend/sdl/sdl_display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/backend/sdl/sdl_backend.h"

namespace platform::sdl {
namespace {

int OnDisplayLost(Display*) {
  static const char kMessage[] = "gourdlight: lost the display\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kExitDisplayLost);
}

int OnProtocolError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void InstallDisplayLossHandlers() {
  XSetIOErrorHandler(OnDisplayLost);
  XSetErrorHandler(OnProtocolError);
}

}  // namespace platform::sdl
