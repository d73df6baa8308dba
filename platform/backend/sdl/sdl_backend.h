// The real-display backend: SDL2 windows, input and time.
//
// SUPPORTED: one full-screen topmost window per display-0 desktop and any
// number of decorated desktop windows; the keyboard as VK_* codes plus ANSI
// characters; three mouse buttons; the cursor; the clipboard; a keyboard and
// pointer grab verified with the X server; on an X11 display of one screen
// and one monitor the protected saver's window unmanaged and guarded
// against other clients, grabbed before it shows (kExitCannotLock when it
// cannot be), made again when destroyed; keys
// and buttons anywhere on the display for the unprotected saver (XInput 2);
// SIGINT/SIGTERM, the loss of the X display and any other window of ours
// destroyed by another program as a clean, non-zero end of the process; for a saver daemon, the saver shown in a
// window given by its X id, in the root window or in a resizable window of
// its own, following its size and ending when it goes.
//
// LIMITATIONS: the platform's screen is one monitor (display 0's primary
// one); the saver covers the others, black until whoever `coversChanged`
// names draws there, a monitor added while it runs is covered only when it
// belongs to that X screen (see sdl_monitors.h), and the saver's popups come
// up on the monitor under the pointer (see sdl_popups.cpp); the wheel and any fourth or fifth mouse button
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A monitor the saver's own window does not show: its cover, an X window
// of the monitor's size that no window manager manages, in which another
// program (one per monitor, started by the process entry) may draw.
struct MonitorCover {
  unsigned long window = 0;
  int width = 0;
  int height = 0;
};
// Told every cover there is after each change, and an empty list when the
// saver's window goes; called from the backend's own loop.
using CoversChanged = std::function<void(const std::vector<MonitorCover>&)>;

struct SdlBackendOptions {
  // Whole-number scale from the platform's pixels to the display's: every
  // platform pixel becomes scale x scale display pixels (nearest
  // neighbour), and the platform sees the desktop size divided by it.
  // 0 picks one: 2 when the monitor shown is at least 3000 pixels wide, else 1.
  int scale = 0;
  // Wait for the display's vertical blank when presenting a full-screen
  // window, where the renderer can.  Decorated windows never wait.
  bool vsync = true;
  SdlTarget target = SdlTarget::Desktop;
  std::uint32_t windowId = 0;  // for ForeignWindow
  // Frames per second in the bottom-left corner of the saver's window,
  // drawn over the frame on the screen only.
  bool showFps = false;
  // Who draws on the monitors the saver's window leaves to covers; without
  // one they stay black.
  CoversChanged coversChanged;
};

// Opens SDL's video.  Returns null and a one-line reason in `error` when
// there is no display to open, or (with `*noTarget` set) when the display
// opened but the window to draw into is not there.  One SDL backend per
// process.
std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string* error,
                                          bool* noTarget = nullptr);

}  // namespace platform
