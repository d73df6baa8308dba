// Timers.  A due timer makes one WM_TIMER when the queue is asked for a
// message and has nothing else; it is never queued, so however long a frame
// takes there is at most one tick waiting, and after a slow frame the next
// tick comes one period later instead of a burst that catches up.
#include <vector>

#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

struct Timer {
  HWND window = 0;
  UINT id = 0;
  UINT periodMs = 1;
  TIMERPROC callback = nullptr;
  std::uint64_t dueMs = 0;
};

struct TimerState {
  std::vector<Timer> timers;
  UINT nextFreeId = 1;  // ids handed out for timers without a window
  bool failNext = false;
};

TimerState& Timers() {
  static TimerState state;
  return state;
}

}  // namespace

bool TimerDue(HWND filter, std::uint64_t now, MSG* message, bool remove) {
  Timer* earliest = nullptr;
  for (Timer& timer : Timers().timers) {
    if (timer.dueMs > now || !PassesWindowFilter(timer.window, filter)) continue;
    if (earliest == nullptr || timer.dueMs < earliest->dueMs) earliest = &timer;
  }
  if (earliest == nullptr) return false;
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  *message = MSG{earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->callback),
                 static_cast<DWORD>(now & 0xFFFFFFFFu), cursor};
  if (remove) {
    // Keep the beat when the tick is read in time; after a slow frame skip
    // the missed ticks instead of delivering them.
    earliest->dueMs += earliest->periodMs;
    if (earliest->dueMs <= now) earliest->dueMs = now + earliest->periodMs;
  }
  return true;
}

std::uint64_t NextTimerDeadline(HWND filter) {
  std::uint64_t next = UINT64_MAX;
  for (const Timer& timer : Timers().timers) {
    if (PassesWindowFilter(timer.window, filter) && timer.dueMs < next) next = timer.dueMs;
  }
  return next;
}

void KillTimersOf(HWND window) {
  auto& timers = Timers().timers;
  std::erase_if(timers, [window](const Timer& timer) { return timer.window == window; });
}

void FailNextSetTimerForTesting() { Timers().failNext = true; }

void ResetTimersForTesting() { Timers() = TimerState{}; }

}  // namespace platform::user

using namespace platform::user;

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC callback) {
  TimerState& state = Timers();
  if (state.failNext) {
    state.failNext = false;
    return 0;
  }
  if (window != 0 && LookupWindow(window) == nullptr) return 0;
  if (window == 0) {
    id = state.nextFreeId;
    state.nextFreeId = state.nextFreeId == 0xFFFF ? 1 : static_cast<UINT>(state.nextFreeId + 1);
  }
  // A period of 0 would tick without end; the shortest period is 1 ms.
  const UINT period = milliseconds == 0 ? 1 : milliseconds;
  const std::uint64_t due = (platform::HasBackend() ? platform::CurrentBackend().NowMs() : 0) + period;
  for (Timer& timer : state.timers) {
    if (timer.window == window && timer.id == id) {
      timer.periodMs = period;
      timer.callback = callback;
      timer.dueMs = due;
      return id == 0 ? 1 : id;
    }
  }
  state.timers.push_back(Timer{window, id, period, callback, due});
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& timers = Timers().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->window == window && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}
