// The headless backend's clock stands still until the program waits; here
// each wait publishes what the screen shows and then sleeps in real time
// until the moment the virtual clock jumps to, so that the night moves at
// the speed it moves on a real screen.
#include "app/output_night.h"

#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/shared_frame/shared_frame.h"

namespace gourdlight::app {
namespace {

// The headless backend ends a run after this much virtual time unless told
// otherwise; a helper runs as long as its saver.
constexpr std::uint64_t kNoTimeLimit = UINT64_MAX / 2;

timespec After(const timespec& start, std::uint64_t ms) {
  timespec at = start;
  at.tv_sec += static_cast<time_t>(ms / 1000);
  at.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (at.tv_nsec >= 1000000000L) {
    at.tv_nsec -= 1000000000L;
    ++at.tv_sec;
  }
  return at;
}

}  // namespace

std::unique_ptr<platform::Backend> MakeOutputNightBackend(int width, int height, std::string* error) {
  auto sender = std::make_shared<platform::SharedFrameSender>();
  if (!sender->Open(kOutputNightFrameFd, kOutputNightChannelFd, width, height)) {
    if (error != nullptr) *error = "no shared frame of " + std::to_string(width) + "x" + std::to_string(height) + " to draw into";
    return nullptr;
  }
  auto backend = std::make_unique<platform::HeadlessBackend>(width, height);
  backend->SetTimeLimit(kNoTimeLimit);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  platform::HeadlessBackend* screen = backend.get();
  backend->ObserveClock([screen, sender, start, width](std::uint64_t, std::uint64_t toMs) {
    if (!sender->Publish(screen->ScreenPixels(), width)) {
      // The saver is gone: so is its night.
      screen->RequestTerminate(0);
      return;
    }
    if (toMs == UINT64_MAX) return;
    const timespec until = After(start, toMs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  });
  return backend;
}

}  // namespace gourdlight::app
