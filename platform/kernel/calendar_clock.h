// The calendar clock behind the platform's time(): the real clock, or a
// fixed value that a test or a reproducible recording sets.
#pragma once

#include <ctime>
#include <optional>

namespace platform {

// While a value is set, time() returns it; std::nullopt restores the real clock.
void SetCalendarClockForTesting(std::optional<std::time_t> now);
// Holds the clock at `now` for the rest of the run, so that what the program
// derives from it (the scene's placement) comes out the same every time.
void FixCalendarClock(std::time_t now);
// Runs the real clock `seconds` ahead for the rest of the run, so that a
// second scene started in the same second is placed differently.
void ShiftCalendarClock(std::time_t seconds);

}  // namespace platform
