// What the Wayland backend tells about the nights of the outputs other
// than the screen's: each is drawn by a helper process into a frame shared
// with the backend, and whoever listens starts and ends those helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The night of one further output, for a helper to draw.
struct OutputNight {
  std::uint32_t number = 0;  // new for every night made, never used again
  int width = 0;
  int height = 0;
  // The helper's ends of the shared frame (its memory file and its socket):
  // open only during the call that first tells of this night, and closed
  // by the backend after it; -1 at every later call.
  int frameFd = -1;
  int channelFd = -1;
};
// Told every night there is after each change (an output added, resized or
// gone, a helper gone), and an empty list when the saver's window goes;
// called from the backend's own loop.
using OutputNightsChanged = std::function<void(const std::vector<OutputNight>&)>;

}  // namespace platform
