// A recording never waits in real time, so no wake-up is needed: the
// recorder reads the flag at every move of the virtual clock.
#include "app/recording_signals.h"

#include <csignal>

namespace gourdlight::app {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;

void OnSignal(int signo) {
  if (receivedSignal != 0) {
    std::signal(signo, SIG_DFL);
    std::raise(signo);
  }
  receivedSignal = signo;
}

}  // namespace

RecordingSignals::RecordingSignals() {
  receivedSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInterrupt);
  sigaction(SIGTERM, &action, &previousTerminate);
}

RecordingSignals::~RecordingSignals() {
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGTERM, &previousTerminate, nullptr);
}

int RecordingSignals::Received() { return receivedSignal; }

}  // namespace gourdlight::app
