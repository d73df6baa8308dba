// Which backend the program runs on, and the command-line options that
// choose and configure it.
//
//   --headless    the virtual screen, no display needed
//   --scale N     show every pixel as N x N display pixels (1..8); without
//                 it the scale is 2 on a desktop at least 3000 pixels wide,
//                 else 1
//   --backend B   "wayland" or "sdl": the native Wayland backend, or SDL2
//                 (X11, or what SDL_VIDEODRIVER names)
//
// Without --headless the program needs a display.  The saver on its own
// screen runs on the native Wayland backend when WAYLAND_DISPLAY is set and
// the compositor answers, and on SDL otherwise; SDL_VIDEODRIVER or --backend
// sdl keeps it on SDL.  The dialogs and the places to draw for a saver
// daemon always run on SDL, which then needs DISPLAY or WAYLAND_DISPLAY (or
// SDL_VIDEODRIVER naming one).  When no backend can start, ChooseBackend
// prints one line on stderr and returns null; the process then ends with
// kExitNoBackend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/backend_option_words.h"
#include "app/options.h"
#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/wayland/output_night.h"

namespace gourdlight::app {

enum class BackendKind { Automatic, Sdl, Wayland };

struct BackendOptions {
  bool headless = false;
  BackendKind kind = BackendKind::Automatic;  // --backend
  // The saver on a screen of its own (the /s run mode, no place to draw
  // given): the one use the native Wayland backend has.
  bool saverOnOwnScreen = false;
  int scale = 0;  // 0: automatic
  HackTarget target;     // where the saver draws; Root already resolved (below)
  bool showFps = false;  // --fps
  // Who draws the monitors the saver's own window does not (the X11 saver).
  platform::CoversChanged coversChanged;
  // Who draws the further outputs of the saver on the Wayland backend.
  platform::OutputNightsChanged nightsChanged;
};

inline constexpr int kExitNoBackend = 2;

// Reads the backend's options out of `arguments` (the option words with
// their values, in command-line order).  Returns "" or a one-line error,
// such as a scale that is not a whole number from 1 to 8.
std::string ParseBackendOptions(const std::vector<std::string>& arguments, BackendOptions& options);

// Takes the place to draw and --fps from the program's options.  --root
// becomes the window $XSCREENSAVER_WINDOW names when it is set, as a saver
// daemon runs its programs; it stays the root window otherwise.  Returns ""
// or a one-line error (a place to draw with --headless, a malformed
// $XSCREENSAVER_WINDOW).
std::string ApplyTargetOptions(const ProgramOptions& program, BackendOptions& options);

// The headless backend when asked for, else the Wayland or the SDL backend
// as above; null, after one line on stderr, when there is no display or no
// window to draw into.
std::unique_ptr<platform::Backend> ChooseBackend(const BackendOptions& options);

}  // namespace gourdlight::app
