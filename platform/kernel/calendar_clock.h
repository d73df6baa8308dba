// The calendar clock behind the platform's time(): the real clock, or a
// fixed value that a test sets.
#pragma once

#include <ctime>
#include <optional>

namespace platform {

// While a value is set, time() returns it; std::nullopt restores the real clock.
void SetCalendarClockForTesting(std::optional<std::time_t> now);

}  // namespace platform
