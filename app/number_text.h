// The plain numbers of the command line and the environment: decimal (or
// hex) digits and nothing else, so that a sign, a blank or a unit after the
// number is never read past.
#pragma once

#include <optional>
#include <string_view>

namespace gourdlight::app {

// One or more of 0-9, and nothing else.
bool IsDigits(std::string_view text);

// One or more of 0-9, a-f and A-F, and nothing else.
bool IsHexDigits(std::string_view text);

// The value of at most nine decimal digits when it is no more than
// `largest`; nine digits cannot overflow on the way.
std::optional<long> DigitsValue(std::string_view text, long largest);

}  // namespace gourdlight::app
