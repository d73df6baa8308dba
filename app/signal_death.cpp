// The POSIX way to report a caught signal: default action, then raise it.
// The signal is unblocked too, in case the handler ran with it blocked.
#include "app/signal_death.h"

#include <csignal>

namespace gourdlight::app {

int SignalOfExitCode(int exitCode) {
  constexpr int kSignalBase = 128;
  const int signo = exitCode - kSignalBase;
  return signo > 0 && signo < NSIG ? signo : 0;
}

void DieBySignal(int signo) {
  std::signal(signo, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signo);
}

}  // namespace gourdlight::app
