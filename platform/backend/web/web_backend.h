// The web backend: a page's canvas is the screen, the browser the clock and
// the input.  It is a page's worth of code around the headless backend, which
// keeps the native windows, their frames and the screen they make together;
// this backend shows that screen in the canvas and feeds it real input.
//
// SUPPORTS
//   - a screen the size of the page in device pixels, divided by the scale
//     (the desktop's rule: 2 on a display at least 3000 pixels wide, else 1,
//     unless one is asked for), or a fixed size;
//   - presents that copy only the changed boxes into the canvas (the whole
//     screen after a window is made, moved or destroyed);
//   - the browser's keys (by their position on a US keyboard), typed
//     characters, mouse buttons and movement, as input events; a new page
//     size as a new screen size;
//   - real time from the browser's monotonic clock, or a still moment: the
//     clock runs virtually, as on the headless screen, up to a chosen time
//     and then stands there, so the page shows exactly the frame a headless
//     screenshot at that time shows (input still arrives);
//   - waiting that never blocks the page: WaitEvent hands control back to the
//     browser until input or the deadline (the build uses emscripten's
//     ASYNCIFY, so the program's nested message loops run unchanged).
//
// LIMITATIONS
//   - a page cannot hold the keyboard or the pointer: the grab is only noted;
//   - the pointer cannot be warped: a warp moves only the position reported;
//   - no native title bar: a decorated window shows the headless screen's
//     plain title strip, and its title becomes the page's title;
//   - the clipboard is the program's own string.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/backend/backend.h"

namespace platform {

struct WebBackendOptions {
  int scale = 0;        // 0: automatic
  int width = 0;        // 0: the page's size
  int height = 0;
  std::optional<std::uint64_t> stillAtMs;  // the still moment, when there is one
};

std::unique_ptr<Backend> CreateWebBackend(const WebBackendOptions& options);

}  // namespace platform
