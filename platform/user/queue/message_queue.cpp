// The program's message queue.  Posted messages and input come out first in
// order, then the quit request, then WM_PAINT for windows with an invalid
// area, then WM_TIMER for a due timer: paint and timer messages are made
// when asked for and never stored, so a slow frame lowers the frame rate
// instead of piling up ticks.  What changed is presented before a tick is
// handed out and before GetMessage blocks in the backend until the next
// input or timer deadline.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/user/queue/message_ring.h"
#include "platform/user/queue/queued_message.h"
#include "platform/user/user_testing.h"

namespace platform::user {
namespace {

constexpr int kMaxEventsPerPump = 1024;

struct QueueState {
  MessageRing entries;
  bool quitPending = false;
  std::int16_t quitCode = 0;
  DWORD lastMessageTime = 0;
  // The last button press read, for double clicks.
  HWND lastDownWindow = 0;
  UINT lastDownMessage = 0;
  DWORD lastDownTime = 0;
  POINT lastDownPoint{0, 0};
};

QueueState& Queue() {
  static QueueState state;
  return state;
}

constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

UINT NonClientMessage(UINT clientMessage) { return static_cast<UINT>(clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE); }

// Gives a keyboard entry to the focus window, or the active window when
// nothing has the focus.  False when no window can take it now.
bool ResolveKeyboard(const QueueEntry& entry, MSG& out) {
  HWND target = GetFocus();
  if (target == 0) target = GetActiveWindow();
  const Window* window = LookupWindow(target);
  if (window == nullptr || !IsEffectivelyEnabled(*window)) return false;
  out = entry.msg;
  out.hwnd = target;
  return true;
}

// Gives a mouse entry to the capture window or the window under the point:
// a client-area message with client coordinates, or the non-client form
// with the hit-test code and screen coordinates.
bool ResolveMouse(const QueueEntry& entry, MSG& out, LRESULT& hit) {
  out = entry.msg;
  const POINT screen = entry.msg.pt;
  HWND target = GetCapture();
  hit = HTCLIENT;
  if (target == 0) {
    target = WindowFromPoint(screen);
    Window* window = LookupWindow(target);
    if (window == nullptr) return false;
    if (!IsEffectivelyEnabled(*TopLevelOf(window))) {
      // A disabled window (one under a modal popup) gets no mouse input, but
      // it still sets the cursor over itself, told that the hit is an error.
      SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(HTERROR), entry.msg.message));
      return false;
    }
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    if (LookupWindow(target) == nullptr || hit == HTERROR || hit == HTNOWHERE || hit < 0) return false;
  }
  out.hwnd = target;
  if (hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target, &client);
    out.lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  } else {
    out.message = NonClientMessage(entry.msg.message);
    out.wParam = static_cast<WPARAM>(hit);
    out.lParam = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  }
  return true;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A second press of the same button on a window of a CS_DBLCLKS class, soon
// and close to the first, is a double click.
void TurnIntoDoubleClick(MSG& message, UINT clientMessage) {
  QueueState& q = Queue();
  const Window* window = LookupWindow(message.hwnd);
  const bool wantsDouble = window && window->windowClass && (window->windowClass->info.style & CS_DBLCLKS);
  const bool isDouble = wantsDouble && q.lastDownWindow == message.hwnd && q.lastDownMessage == clientMessage &&
                        message.time - q.lastDownTime <= kDoubleClickMs &&
                        std::abs(message.pt.x - q.lastDownPoint.x) <= kDoubleClickSlop &&
                        std::abs(message.pt.y - q.lastDownPoint.y) <= kDoubleClickSlop;
  if (isDouble) {
    message.message = static_cast<UINT>(message.message + 2);  // ...DOWN + 2 is ...DBLCLK
    q.lastDownWindow = 0;
    return;
  }
  q.lastDownWindow = message.hwnd;
  q.lastDownMessage = clientMessage;
  q.lastDownTime = message.time;
  q.lastDownPoint = message.pt;
}

// What reading a mouse message does besides handing it out: the cursor is
// set through WM_SETCURSOR, and a press activates the window's top level.
void OnMouseRead(const MSG& message, LRESULT hit, UINT clientMessage) {
  if (GetCapture() == 0) {
    SendMessage(message.hwnd, WM_SETCURSOR, message.hwnd, MAKELPARAM(static_cast<WORD>(hit), clientMessage));
  }
  if (IsButtonDown(clientMessage)) {
    Window* top = TopLevelOf(LookupWindow(message.hwnd));
    if (top != nullptr && top->handle != GetActiveWindow()) ActivateWindow(top, WA_CLICKACTIVE);
  }
}

bool TakeQueued(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  QueueState& q = Queue();
  for (std::size_t i = 0; i < q.entries.size();) {
    const QueueEntry entry = q.entries.at(i);
    MSG resolved{};
    LRESULT hit = HTCLIENT;
    bool deliverable = true;
    switch (entry.kind) {
      case EntryKind::Posted: resolved = entry.msg; break;
      case EntryKind::Keyboard: deliverable = ResolveKeyboard(entry, resolved); break;
      case EntryKind::Mouse: deliverable = ResolveMouse(entry, resolved, hit); break;
    }
    if (!deliverable) {
      // Input no window can take is dropped, as for a disabled window.
      q.entries.erase(i);
      continue;
    }
    if (!PassesWindowFilter(resolved.hwnd, filter) || !InRange(resolved.message, filterMin, filterMax)) {
      ++i;
      continue;
    }
    if (remove) {
      q.entries.erase(i);
      if (entry.kind == EntryKind::Mouse && IsButtonDown(entry.msg.message)) {
        TurnIntoDoubleClick(resolved, entry.msg.message);
      }
      if (entry.kind == EntryKind::Keyboard) NoteKeyRead(entry, resolved);
      if (entry.kind == EntryKind::Mouse) OnMouseRead(resolved, hit, entry.msg.message);
      q.lastMessageTime = resolved.time;
    }
    *out = resolved;
    return true;
  }
  return false;
}

bool TakePaint(MSG* out, HWND filter, UINT filterMin, UINT filterMax) {
  if (!InRange(WM_PAINT, filterMin, filterMax)) return false;
  while (Window* window = NextWindowToPaint(filter)) {
    if (!window->updatePending) {
      // Only the frame is stale: draw it now, no WM_PAINT needed.
      window->frameNeeded = false;
      SendMessage(window->handle, WM_NCPAINT, 0, 0);
      continue;
    }
    *out = MSG{window->handle, WM_PAINT, 0, 0, GetTickCount(), CurrentCursorPosition()};
    return true;
  }
  return false;
}

// Waits in the backend for the next input event, which is queued, or the
// deadline.
void WaitForEvent(std::uint64_t deadlineMs) {
  InputEvent event;
  if (CurrentBackend().WaitEvent(event, deadlineMs)) QueueInputEvent(event);
}

void PumpBackend() {
  Backend& backend = CurrentBackend();
  InputEvent event;
  for (int i = 0; i < kMaxEventsPerPump && backend.WaitEvent(event, backend.NowMs()); ++i) QueueInputEvent(event);
}

bool FetchMessage(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool wait) {
  assert(out != nullptr);
  QueueState& q = Queue();
  for (;;) {
    PumpBackend();
    if (TakeQueued(out, filter, filterMin, filterMax, remove)) return true;
    if (q.quitPending) {
      *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), CurrentCursorPosition()};
      if (remove) q.quitPending = false;
      return true;
    }
    if (TakePaint(out, filter, filterMin, filterMax)) return true;
    // What the last messages drew reaches the screen before the next tick
    // is handed out: when ticks take longer than their period a timer is
    // always due, and presenting only when nothing was left would never
    // show a frame.  The backend is read again at the top of every call, so
    // input still comes first.
    PresentDirtyWindows();
    if (InRange(WM_TIMER, filterMin, filterMax) && TimerDue(filter, CurrentBackend().NowMs(), out, remove)) {
      if (remove) q.lastMessageTime = out->time;
      return true;
    }
    if (!wait) return false;
    // Only the timers this call can hand out end the wait; a due timer of
    // another window would otherwise make it spin.
    WaitForEvent(InRange(WM_TIMER, filterMin, filterMax) ? NextTimerDeadline(filter) : UINT64_MAX);
  }
}

}  // namespace

bool Enqueue(const QueueEntry& entry) {
  QueueState& q = Queue();
  if (entry.kind == EntryKind::Mouse && entry.msg.message == WM_MOUSEMOVE && q.entries.size() > 0) {
    QueueEntry& last = q.entries.back();
    if (last.kind == EntryKind::Mouse && last.msg.message == WM_MOUSEMOVE) {
      last = entry;
      return true;
    }
  }
  return q.entries.push_back(entry);
}

void EnqueueFirst(const MSG& message) {
  QueueEntry entry;
  entry.msg = message;
  Queue().entries.push_front(entry);
}

QueueEntry* LastUnreadKeyDown() {
  MessageRing& entries = Queue().entries;
  for (std::size_t i = entries.size(); i-- > 0;) {
    QueueEntry& entry = entries.at(i);
    if (entry.kind != EntryKind::Keyboard) continue;
    if (entry.msg.message == WM_KEYDOWN || entry.msg.message == WM_SYSKEYDOWN) return &entry;
    return nullptr;
  }
  return nullptr;
}

void ForgetMessagesFor(HWND window) {
  MessageRing& entries = Queue().entries;
  for (std::size_t i = 0; i < entries.size();) {
    if (entries.at(i).kind == EntryKind::Posted && entries.at(i).msg.hwnd == window) {
      entries.erase(i);
    } else {
      ++i;
    }
  }
}

void WaitForInputOrTimer(std::uint64_t deadlineMs) {
  PresentDirtyWindows();
  WaitForEvent(std::min(NextTimerDeadline(), deadlineMs));
}

void ResetQueueForTesting() { Queue() = QueueState{}; }

}  // namespace platform::user

using namespace platform::user;

BOOL GetMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  if (message == nullptr) return FALSE;
  FetchMessage(message, window, filterMin, filterMax, true, true);
  return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (message == nullptr) return FALSE;
  return FetchMessage(message, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != 0 && LookupWindow(window) == nullptr) return FALSE;
  QueueEntry entry;
  entry.msg = MSG{window, message, wParam, lParam, GetTickCount(), CurrentCursorPosition()};
  return Enqueue(entry) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* record = LookupWindow(window);
  if (record == nullptr || record->procedure == nullptr) return 0;
  return record->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return 0;
  return procedure(window, message, wParam, lParam);
}

LONG DispatchMessage(const MSG* message) {
  if (message == nullptr) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    // A timer with a callback calls it instead of the window procedure.
    auto callback = reinterpret_cast<TIMERPROC>(message->lParam);
    callback(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  if (message->hwnd == 0) return 0;
  return static_cast<LONG>(SendMessage(message->hwnd, message->message, message->wParam, message->lParam));
}

void PostQuitMessage(std::int16_t exitCode) {
  Queue().quitPending = true;
  Queue().quitCode = exitCode;
}

DWORD GetMessageTime() { return Queue().lastMessageTime; }

DWORD GetTickCount() {
  return platform::HasBackend() ? static_cast<DWORD>(platform::CurrentBackend().NowMs() & 0xFFFFFFFFu) : 0;
}
