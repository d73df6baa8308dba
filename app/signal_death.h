// Ending the process the way a signal ends it.  A program that caught
// SIGTERM to clean up must die by that same signal afterwards, so that its
// parent (a shell, a saver daemon) sees "terminated by signal 15" rather
// than an ordinary exit with some code.
#pragma once

namespace gourdlight::app {

// The signal behind a backend's termination code (128 + the signal's
// number), or 0 when the code is not a signal's.
int SignalOfExitCode(int exitCode);

// Restores the signal's default action and raises it again.  Returns only
// when the signal does not end the process.
void DieBySignal(int signo);

}  // namespace gourdlight::app
