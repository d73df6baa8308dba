// The real-display backend: SDL2 windows, input and time.
//
// SUPPORTED: one full-screen topmost window per display-0 desktop and any
// number of decorated desktop windows; the keyboard as VK_* codes plus ANSI
// characters; three mouse buttons; the cursor; the clipboard; a keyboard and
// pointer grab verified with the X server; SIGINT/SIGTERM, the loss of the
// X display and a window of ours destroyed by another program as a clean,
// non-zero end of the process; for a saver daemon, the saver shown in a
// window given by its X id, in the root window or in a resizable window of
// its own, following its size and ending when it goes.
//
// LIMITATIONS: the platform's screen is one monitor (display 0's primary
// one); the saver covers the others with black, and a monitor added while it
// runs is covered only when it belongs to that X screen (see sdl_monitors.h); the wheel and any fourth or fifth mouse button
// are reported as the middle button or not at all (the old platform knew
// three buttons); on Wayland no program can grab the keyboard of the whole
// desktop, so SetInputGrab there only asks the compositor for what a window
// may have (see sdl_grab.cpp); a saver daemon's window is X11 only.
//
// CONFIGURATION: `SdlBackendOptions` below; SDL's own environment variables
// still apply (SDL_VIDEODRIVER, SDL_RENDER_DRIVER=software to skip the
// accelerated renderer).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace platform {

// Where the saver's full-screen window is shown.  Desktop is the ordinary
// way: a window of its own over display 0.  The others are a saver daemon's:
// the platform's screen is then that one window, of its size and following
// it when it is resized, and the backend gives no input, grabs nothing and
// leaves the cursor alone, because input and locking are the daemon's.
enum class SdlTarget {
  Desktop,
  ForeignWindow,  // an existing window, `windowId`; it is never moved, resized or reparented
  RootWindow,     // the root window of the display's default screen
  OwnWindow,      // a new resizable desktop window; its close button ends the program
};

struct SdlBackendOptions {
  // Whole-number scale from the platform's pixels to the display's: every
  // platform pixel becomes scale x scale display pixels (nearest
  // neighbour), and the platform sees the desktop size divided by it.
  // 0 picks one: 2 when the desktop is at least 3000 pixels wide, else 1.
  int scale = 0;
  // Wait for the display's vertical blank when presenting a full-screen
  // window, where the renderer can.  Decorated windows never wait.
  bool vsync = true;
  SdlTarget target = SdlTarget::Desktop;
  std::uint32_t windowId = 0;  // for ForeignWindow
  // Frames per second in the bottom-left corner of the saver's window,
  // drawn over the frame on the screen only.
  bool showFps = false;
};

// Opens SDL's video.  Returns null and a one-line reason in `error` when
// there is no display to open, or (with `*noTarget` set) when the display
// opened but the window to draw into is not there.  One SDL backend per
// process.
std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string* error,
                                          bool* noTarget = nullptr);

// The scale `SdlBackendOptions::scale == 0` chooses for a desktop this wide.
int AutomaticScaleFor(int desktopWidth);

}  // namespace platform
