// The protocol code wayland-scanner made at build time from the XML files
// of the system's wayland-protocols (the session lock only where that
// package has it: GOURDLIGHT_SESSION_LOCK) and from our own description of
// the layer shell (protocols/).
#pragma once

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#if GOURDLIGHT_SESSION_LOCK
#include "ext-session-lock-v1-client-protocol.h"
#endif
