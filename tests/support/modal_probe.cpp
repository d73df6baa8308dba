// Probes ride on task timers (no window), so they run inside whatever modal
// loop is dispatching at the time, nested dialogs and message boxes included.
#include "tests/support/modal_probe.h"

#include <map>
#include <utility>

#include "platform/user/user.h"

namespace gourdlight::testing {
namespace {

std::map<UINT, std::function<void()>>& Pending() {
  static std::map<UINT, std::function<void()>> pending;
  return pending;
}

void RunProbe(HWND, UINT, UINT id, DWORD) {
  KillTimer(0, id);
  auto found = Pending().find(id);
  if (found == Pending().end()) return;
  std::function<void()> probe = std::move(found->second);
  Pending().erase(found);
  probe();
}

}  // namespace

void Probe(std::uint32_t afterMs, std::function<void()> probe) {
  const UINT id = SetTimer(0, 0, static_cast<UINT>(afterMs == 0 ? 1 : afterMs), &RunProbe);
  if (id != 0) Pending()[id] = std::move(probe);
}

void ForgetProbes() {
  for (const auto& [id, probe] : Pending()) KillTimer(0, id);
  Pending().clear();
}

POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{static_cast<std::int16_t>((rect.left + rect.right) / 2),
               static_cast<std::int16_t>((rect.top + rect.bottom) / 2)};
}

}  // namespace gourdlight::testing
