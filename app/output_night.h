// One further output of the saver on a Wayland desktop, drawn by a helper
// process of this program: the saver's night composed on a virtual screen of
// the output's size, paced by the real clock, and each frame's changes
// written into the frame the Wayland saver shares with it (descriptors
// kOutputNightFrameFd and kOutputNightChannelFd), which that saver shows on
// the output.  The helper takes no input and shows nothing itself; it ends
// when the saver does (the parent-death signal, or the shared frame's
// socket closing).
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace gourdlight::app {

// Where the saver hands a helper its shared frame.
inline constexpr int kOutputNightFrameFd = 3;
inline constexpr int kOutputNightChannelFd = 4;

// The virtual screen of `width` x `height` that publishes into the shared
// frame; null, with a one-line reason, when the descriptors are not a
// shared frame of that size.
std::unique_ptr<platform::Backend> MakeOutputNightBackend(int width, int height, std::string* error);

}  // namespace gourdlight::app
