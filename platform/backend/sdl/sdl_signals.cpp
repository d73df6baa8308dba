// The shared catcher notes the signal and write()s one byte to a pipe.
// SDL_PushEvent is not safe in a signal handler, so the thread that reads
// the pipe pushes the wake-up event instead, and then gives the program a few
// seconds to end: one that is stuck where the loop cannot see the signal
// (in the display library, waiting for a window that is gone) is ended the
// signal's default way after that.  SIGSTOP/SIGCONT are left alone: the
// clock keeps running while stopped and the platform's timers deliver one
// tick, not a burst, when the process goes on.
#include "platform/backend/sdl/sdl_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <optional>
#include <thread>

#include "platform/kernel/termination_signals.h"

namespace platform::sdl {
namespace {

int wakePipe[2] = {-1, -1};
int loopPipe[2] = {-1, -1};  // written once by the helper, never read
std::uint32_t wakeType = 0;
std::thread helper;
std::optional<TerminationSignalCatcher> catcher;

constexpr char kStopByte = 0;
// Ending through the loop takes a frame and a few window destructions; this
// is far more, even on a loaded machine.
constexpr int kEndWithinMs = 3000;

// The next byte on the pipe, waiting at most `timeoutMs` (for ever when
// negative); kStopByte when the pipe is closed, -1 when the time is up or a
// signal interrupted the wait.
int NextByte(int timeoutMs) {
  pollfd readable{wakePipe[0], POLLIN, 0};
  if (poll(&readable, 1, timeoutMs) <= 0) return -1;
  char byte;
  const ssize_t got = read(wakePipe[0], &byte, 1);
  if (got < 0 && errno == EINTR) return -1;
  return got == 1 ? byte : kStopByte;
}

void HelperLoop() {
  int byte;
  while ((byte = NextByte(-1)) != kTerminationWakeByte) {
    if (byte == kStopByte) return;
  }
  const char wake = kTerminationWakeByte;
  [[maybe_unused]] const ssize_t written = write(loopPipe[1], &wake, 1);
  SDL_Event event{};
  event.type = wakeType;
  SDL_PushEvent(&event);
  const std::uint64_t giveUp = SDL_GetTicks64() + kEndWithinMs;
  for (std::uint64_t now = SDL_GetTicks64(); now < giveUp; now = SDL_GetTicks64()) {
    if (NextByte(static_cast<int>(giveUp - now)) == kStopByte) return;
  }
  DieBySignal(CaughtTerminationSignal());
}

}  // namespace

bool InstallTerminationSignals(std::uint32_t wakeEventType) {
  if (wakePipe[0] >= 0) return true;
  if (pipe2(wakePipe, O_CLOEXEC) != 0) return false;
  if (pipe2(loopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    return false;
  }
  // Only the writing end is non-blocking: a full pipe already means "wake".
  fcntl(wakePipe[1], F_SETFL, fcntl(wakePipe[1], F_GETFL) | O_NONBLOCK);
  wakeType = wakeEventType;
  try {
    helper = std::thread(HelperLoop);
  } catch (...) {
    for (int* ends : {wakePipe, loopPipe}) {
      close(ends[0]);
      close(ends[1]);
      ends[0] = ends[1] = -1;
    }
    return false;
  }
  catcher.emplace(wakePipe[1]);
  return true;
}

void RemoveTerminationSignals() {
  if (wakePipe[0] < 0) return;
  catcher.reset();
  const char byte = kStopByte;
  while (write(wakePipe[1], &byte, 1) < 0 && errno == EINTR) {
  }
  helper.join();
  for (int* ends : {wakePipe, loopPipe}) {
    close(ends[0]);
    close(ends[1]);
    ends[0] = ends[1] = -1;
  }
}

int TerminationWakeFd() { return loopPipe[0]; }

int PendingTerminationExitCode() {
  const int signo = CaughtTerminationSignal();
  return signo != 0 ? ExitCodeOfSignal(signo) : 0;
}

}  // namespace platform::sdl
