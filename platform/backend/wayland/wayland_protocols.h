// The protocol code wayland-scanner made at build time from the XML files
// of the system's wayland-protocols; the session lock only where that
// package has it (GOURDLIGHT_SESSION_LOCK).
#pragma once

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"
#if GOURDLIGHT_SESSION_LOCK
#include "ext-session-lock-v1-client-protocol.h"
#endif
