// The calendar clock: whole seconds since 1970-01-01 00:00:00 UTC, read from
// the system's real-time clock unless a test has fixed it.  This definition
// stands in for the C library's time() for the whole program, so it must
// behave exactly like it when no test value is set.
#include "platform/kernel/calendar_clock.h"

#include <time.h>

#include "platform/kernel/kernel.h"

namespace {

std::optional<std::time_t>& FixedNow() {
  static std::optional<std::time_t> now;
  return now;
}

std::time_t& Shift() {
  static std::time_t seconds = 0;
  return seconds;
}

}  // namespace

namespace platform {

void SetCalendarClockForTesting(std::optional<std::time_t> now) { FixedNow() = now; }
void FixCalendarClock(std::time_t now) { FixedNow() = now; }
void ShiftCalendarClock(std::time_t seconds) { Shift() = seconds; }

}  // namespace platform

std::time_t time(std::time_t* result) PLATFORM_AS_THE_C_LIBRARY {
  std::time_t now;
  if (FixedNow().has_value()) {
    now = *FixedNow();
  } else {
    struct timespec spec;
    now = clock_gettime(CLOCK_REALTIME, &spec) == 0 ? spec.tv_sec + Shift() : static_cast<std::time_t>(-1);
  }
  if (result != nullptr) *result = now;
  return now;
}
