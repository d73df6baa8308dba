// The handler does only what is safe in a signal handler: it stores the
// signal number in a sig_atomic_t and write()s one byte to a pipe.  It keeps
// errno as it found it, since it may interrupt any call.
#include "platform/kernel/termination_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

constexpr int kSignalBase = 128;

volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t wakeDescriptor = -1;

void OnTerminationSignal(int signo) {
  const int savedErrno = errno;
  // Asked twice: the program did not get round to the first one.
  if (caughtSignal != 0) DieBySignal(signo);
  caughtSignal = signo;
  if (const int fd = wakeDescriptor; fd >= 0) {
    const char byte = kTerminationWakeByte;
    // A full pipe already means "wake".
    [[maybe_unused]] const ssize_t ignored = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

TerminationSignalCatcher::TerminationSignalCatcher(int wakeFd) : previousWakeFd_(wakeDescriptor) {
  caughtSignal = 0;
  wakeDescriptor = wakeFd;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

TerminationSignalCatcher::~TerminationSignalCatcher() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
  wakeDescriptor = previousWakeFd_;
}

int CaughtTerminationSignal() { return caughtSignal; }

int ExitCodeOfSignal(int signo) { return kSignalBase + signo; }

int SignalOfExitCode(int exitCode) {
  const int signo = exitCode - kSignalBase;
  return signo > 0 && signo < NSIG ? signo : 0;
}

// The POSIX way to report a caught signal: default action, then raise it.
// The signal is unblocked too, in case a handler runs with it blocked; the
// calling thread's mask is the one that counts, and sigprocmask's effect is
// unspecified in a process with more than one thread.
void DieBySignal(int signo) {
  std::signal(signo, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signo);
}

}  // namespace platform
