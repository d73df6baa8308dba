// Digit checks shared by the option parsers and the instance lock.
#include "app/number_text.h"

namespace gourdlight::app {
namespace {

// Checks that text consists wholly of digits, and converts decimal text only after that check, so
// the arithmetic never meets another character.
constexpr std::size_t kMostDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

template <typename Test>
bool AllAre(std::string_view text, Test test) {
  // Without this the loop would pass empty text, and DigitsValue would return 0 for it.
  if (text.empty()) return false;
  for (char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

}  // namespace

bool IsDigits(std::string_view text) { return AllAre(text, IsDigit); }

bool IsHexDigits(std::string_view text) { return AllAre(text, IsHexDigit); }

std::optional<long> DigitsValue(std::string_view text, long largest) {
  if (text.size() > kMostDigits || !IsDigits(text)) return std::nullopt;
  long value = 0;
  // "42" goes 0, 4, 42; leading zeros count towards the length limit.
  for (char c : text) value = value * 10 + (c - '0');
  if (value > largest) return std::nullopt;
  return value;
}

}  // namespace gourdlight::app
