// SIGINT and SIGTERM end the program through its message loop: the handler
// only records the signal and writes a byte to a pipe, which a small helper
// thread turns into an SDL event and a byte on a second pipe that the
// waiting loop polls beside the X connection, so either way of waiting is
// woken at once.  A second
// signal before the first was acted on ends the process at once, the default
// way, and so does the first one when the process has not ended a few
// seconds after it: a stuck program is always stopped.
#pragma once

#include <cstdint>

namespace platform::sdl {

// Installs the handlers and starts the helper thread; `wakeEventType` is the
// SDL event type pushed to wake SDL_WaitEventTimeout.  Returns false (and
// installs nothing) when the pipe or the thread cannot be made.
bool InstallTerminationSignals(std::uint32_t wakeEventType);

// Restores the previous handlers and stops the helper thread.
void RemoveTerminationSignals();

// The reading end of the pipe that becomes readable once a signal came
// (and stays so); -1 when the helper is not installed.
int TerminationWakeFd();

// 128 + the signal's number once SIGINT or SIGTERM arrived, else 0.
int PendingTerminationExitCode();

}  // namespace platform::sdl
