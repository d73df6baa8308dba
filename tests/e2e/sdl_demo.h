// A small program on the SDL backend that the end-to-end tests start (the
// test binary runs itself in this mode) and drive from outside: it opens a
// window, shows a known picture, and writes every input event it gets as a
// line on stdout.
//
// GOURDLIGHT_SDL_DEMO selects what it shows:
//   window      a decorated 320x200 window titled kDemoWindowTitle at
//               (100, 80), four coloured quarters; the M key moves it to
//               kDemoMovedBounds and retitles it kDemoMovedTitle; ends with
//               kDemoClosedExitCode when the desktop asks it to close
//   fullscreen  the full-screen topmost window in four horizontal bands of
//               kDemoBands, cursor hidden, a new frame every 50 ms; the first
//               key or button press ends it with 0
//   grab        as fullscreen, with the input grab held
//   scaled      as fullscreen at scale 2, showing a checkerboard of single
//               platform pixels
//   stuck       as fullscreen, but never waits for an event again
//   partial     as scaled at scale 1 (and partial-scaled at scale 2): a
//               checkerboard over which kDemoFigures squares move; the N
//               key moves them one step and presents only their old and
//               new boxes, then prints "step=K"; any other key ends it
//   partial-root, partial-window, partial-fps
//               the same steps, each asked for with SIGUSR1, drawn into the
//               root window, into the window GOURDLIGHT_SDL_DEMO_WINDOW
//               names (a daemon's window: no keys come), or full screen
//               with the frame rate shown
//   dialog      the configuration dialog's template through the whole
//               platform (DialogBox) with a procedure that prints the
//               rectangles of a few controls in its client area (what the
//               native window shows), then every WM_COMMAND, WM_HSCROLL and
//               WM_MOVE it gets, and on OK the edit text and button states;
//               ends with kDemoDialogExitBase + the dialog's result
// Every mode ends with the backend's exit code on Terminate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace gourdlight::e2e {

inline constexpr char kDemoWindowTitle[] = "Gourdlight SDL demo";
inline constexpr char kDemoMovedTitle[] = "Gourdlight SDL demo, moved \xE9";  // ANSI é
inline constexpr platform::ScreenRect kDemoMovedBounds{200, 150, 320, 200};
inline constexpr int kDemoClosedExitCode = 5;
inline constexpr int kDemoDialogExitBase = 10;
inline constexpr std::uint32_t kDemoBands[4] = {0x101040, 0xFF8000, 0x602080, 0xF0F0D0};
inline constexpr std::uint32_t kDemoChecks[2] = {0xFF8000, 0x101040};
// The controls of the configuration dialog whose rectangles the dialog
// demo reports: the refresh box, the protection box, the large moon and
// the jack-o-lantern count bar.
inline constexpr std::int16_t kDemoRefreshEdit = 101;
inline constexpr std::int16_t kDemoProtectedBox = 108;
inline constexpr std::int16_t kDemoLargeMoon = 1006;
inline constexpr std::int16_t kDemoLanternBar = 1008;

inline constexpr int kDemoFigures = 12;

// What the partial demo shows after `step` steps (0: its first frame).
std::vector<std::uint32_t> PartialDemoFrame(int width, int height, int step);

int RunSdlDemo(const std::string& mode);

// Starts this test program again in demo mode `mode`; argv for Process::Start.
std::vector<std::string> DemoCommand();

}  // namespace gourdlight::e2e
