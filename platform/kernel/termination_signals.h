// SIGINT and SIGTERM, caught so that the program can end cleanly and then
// die by the very signal it got, which is what its parent (a shell, a saver
// daemon) expects to see.  A second signal before the first was acted on
// ends the process at once, the signal's default way.
#pragma once

#include <csignal>

namespace platform {

// What the catcher writes to the wake-up pipe for each signal.
inline constexpr char kTerminationWakeByte = 1;

// While one lives, SIGINT and SIGTERM are noted instead of ending the
// process; its end puts back the handlers it replaced.  `wakeFd`, when not
// -1, is the writing end of a non-blocking pipe that gets
// kTerminationWakeByte per signal, to wake a loop that waits for it.
class TerminationSignalCatcher {
 public:
  explicit TerminationSignalCatcher(int wakeFd = -1);
  ~TerminationSignalCatcher();
  TerminationSignalCatcher(const TerminationSignalCatcher&) = delete;
  TerminationSignalCatcher& operator=(const TerminationSignalCatcher&) = delete;

 private:
  int previousWakeFd_;
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

// The signal caught since the newest catcher began, or 0.  It stays known
// after the catcher ends, so that the process can still die by it.
int CaughtTerminationSignal();

// 128 + the signal's number: what a shell shows for a process the signal
// ended, and a backend's termination code for a caught signal.
int ExitCodeOfSignal(int signo);
// The signal behind such a code, or 0 when the code is not a signal's.
int SignalOfExitCode(int exitCode);

// Restores the signal's default action, unblocks it and raises it again;
// safe in a signal handler.  Returns only when the signal does not end the
// process.
void DieBySignal(int signo);

}  // namespace platform
