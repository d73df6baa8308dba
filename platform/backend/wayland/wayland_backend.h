// The native Wayland backend, for the saver on a Wayland desktop.
//
// SUPPORTED: the saver's full-screen window on every output; with
// protection on, a real session lock (ext-session-lock-v1): a lock surface
// on every output, outputs added while locked included, the session
// unlocked only when the saver's window goes after the right password, and
// left locked by the compositor when the program dies or is signalled;
// without protection, a cover on every output that any key, button or
// movement ends: an overlay layer surface with the keyboard where the
// compositor offers the layer shell, else a full-screen xdg-shell window; keys through xkbcommon with the
// compositor's keymap (layouts, dead keys, compose); frames in wl_shm
// buffers, only the changed boxes copied and damaged, paced by frame
// callbacks; SIGINT and SIGTERM as a clean end.
//
// The platform's screen is one output (the first the compositor
// announces): the saver's night and the unlock prompt are shown there.
// Every other output shows a night of its own, drawn by a helper process
// into a frame shared with this one (see shared_frame/shared_frame.h) and
// shown here, since only this process may show anything while the session
// is locked; an output whose helper is gone shows black, and its helper is
// started again (a few times at most).
//
// LIMITATIONS: no decorated desktop windows (the
// configure modes and the other places to draw stay on the SDL backend);
// no cursor warp (Wayland has none) and no cursor image of its own (the
// saver hides the cursor); no clipboard; no key repeat.
//
// CONFIGURATION: WAYLAND_DISPLAY, as every Wayland client.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/wayland/output_night.h"

namespace platform {

// Connects to the compositor WAYLAND_DISPLAY names and reads its outputs.
// Null, with a one-line reason in `error`, when there is no compositor to
// talk to, it shows no output, or this build has no Wayland backend.
// Without `nightsChanged` the further outputs show black.
std::unique_ptr<Backend> CreateWaylandBackend(std::string* error, OutputNightsChanged nightsChanged = {});

// Whether this build can lock a Wayland session at all (the session-lock
// protocol was there when it was built).
bool WaylandSessionLockBuilt();

}  // namespace platform
