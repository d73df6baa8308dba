// Registered window messages: one number per text, letter case ignored,
// from 0xC000 up, the same number for the whole process (also across
// ResetForTesting), and 0 for a missing or empty text or when the range is
// used up.  A test can make the next registration fail.
#include <cctype>
#include <string>
#include <unordered_map>

#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "platform/user/windows/window_manager.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;

struct Registered {
  std::unordered_map<std::string, UINT> numbers;
  UINT next = kFirstRegistered;
};

Registered& Table() {
  static Registered table;
  return table;
}

bool failNextRegistration = false;

}  // namespace

namespace platform::user {

void FailNextRegisterWindowMessageForTesting() { failNextRegistration = true; }

void ResetRegistrationFailureForTesting() { failNextRegistration = false; }

}  // namespace platform::user

UINT RegisterWindowMessage(LPCSTR name) {
  if (failNextRegistration) {
    failNextRegistration = false;
    return 0;
  }
  if (name == nullptr || IS_INTRESOURCE(name) || name[0] == '\0') return 0;
  std::string key;
  for (const char* c = name; *c != '\0'; ++c) key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
  Registered& table = Table();
  auto found = table.numbers.find(key);
  if (found != table.numbers.end()) return found->second;
  if (table.next == 0) return 0;  // all 16384 numbers are taken
  const UINT number = table.next;
  table.next = table.next == 0xFFFF ? 0 : static_cast<UINT>(table.next + 1);
  table.numbers.emplace(std::move(key), number);
  return number;
}
