// SCROLLBAR: a horizontal scroll bar control.  It only reports: arrows send
// SB_LINEUP / SB_LINEDOWN, the track SB_PAGEUP / SB_PAGEDOWN (repeating
// while held, until the thumb moved by the parent reaches the pointer), the
// thumb SB_THUMBTRACK while dragged and SB_THUMBPOSITION
// where it is let go, and every scroll ends with SB_ENDSCROLL.  The bar
// never moves by itself: only SetScrollPos moves it, and a thumb let go
// without one snaps back.  The position word of WM_HSCROLL is the thumb's
// position for the two thumb codes and 0 for all others.
#include <algorithm>
#include <map>

#include "platform/user/controls/controls.h"
#include "platform/user/controls/scroll_bar.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

// Keeps one record per bar window, keyed by its handle, and turns mouse, key and timer messages
// into WM_HSCROLL messages to the parent. Arrow and track presses live across several messages
// (press, timer, release) with the record holding the state between them, while a thumb drag stays
// inside one call with its own message loop. The public functions at the end reach the same record
// by sending the private SBM_ messages. A parent may answer a report with SetScrollPos before the
// report returns, so handlers store their new state first and report afterwards.
constexpr UINT kRepeatTimer = 1;
// A part held for one second reports at about 0, 400, 500 and so on up to 1000 ms: the press
// itself and seven repeats.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// Indexing creates a default record for an unknown handle. References into a std::map survive
// changes to other entries, so a handler may keep one while messages run, until this bar's own
// entry is erased.
std::map<HWND, ScrollBarState>& States() {
  static std::map<HWND, ScrollBarState> states;
  return states;
}

// Sent, not posted: the parent has finished with the code when this returns. The low word of
// lParam carries the position and the high word the bar's handle.
void Report(HWND bar, WPARAM code, std::int16_t position) {
  const HWND parent = GetParent(bar);
  if (parent != 0) SendMessage(parent, WM_HSCROLL, code, MAKELPARAM(static_cast<WORD>(position), bar));
}

void Redraw(HWND bar) { InvalidateRect(bar, nullptr, FALSE); }

// Worked out afresh on each call, so a new size, range or position counts at once.
BarGeometry Geometry(HWND bar) {
  RECT client;
  GetClientRect(bar, &client);
  return GeometryOf(client, States()[bar]);
}

// Meant for the arrows and page areas; the thumb has its own codes in TrackThumb and does not come
// through here.
WPARAM CodeOf(BarPart part) {
  switch (part) {
    case BarPart::LineUp: return SB_LINEUP;
    case BarPart::LineDown: return SB_LINEDOWN;
    case BarPart::PageUp: return SB_PAGEUP;
    case BarPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

// Drags the thumb in a loop of its own until the button is released.  The
// message-filter hooks see each message with MSGF_SCROLLBAR first; other
// windows keep getting theirs.
void TrackThumb(HWND bar, int grabOffset) {
  ScrollBarState* state = &States()[bar];
  state->dragging = true;
  // Starts where the thumb already stands, so a paint before the first move does not make it jump.
  state->dragLeft = Geometry(bar).thumbLeft;
  std::int16_t tracked = state->position;
  SetCapture(bar);
  MSG message{};
  bool quit = false;
  while (true) {
    if (!GetMessage(&message, 0, 0, 0)) {
      quit = true;
      break;
    }
    if (CallMsgFilter(&message, MSGF_SCROLLBAR)) continue;
    // Moves and the release are used up here and not dispatched, so OnMouseMove and OnButtonUp do
    // not see them during a drag.
    if (message.hwnd == bar && (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP)) {
      state = &States()[bar];
      const BarGeometry g = Geometry(bar);
      // The capture delivers points left of the bar as negative numbers: 0xFFF6 must read as -10,
      // not 65526.
      const int x = static_cast<std::int16_t>(LOWORD(message.lParam));
      // Keeps the grabbed point of the thumb under the pointer. In a bar 200 wide and 16 high the
      // thumb can start from 16 to 168; grabbed 5 pixels in and dragged to x = 100 it is drawn at
      // 95, which in a range of 0 to 100 stands for position 52.
      state->dragLeft = std::clamp(x - grabOffset, g.trackLeft, g.trackRight - g.thumb);
      const std::int16_t position = PositionForThumb(g, *state, state->dragLeft);
      Redraw(bar);
      if (message.message == WM_LBUTTONUP) {
        tracked = position;
        break;
      }
      // Several pixels can stand for one position; the parent hears only of a change.
      if (position != tracked) {
        tracked = position;
        Report(bar, SB_THUMBTRACK, tracked);
      }
      continue;
    }
    // Escape ends the drag and is not passed on; the last tracked position is still the one
    // reported below.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) break;
    TranslateMessage(&message);
    DispatchMessage(&message);
    // A dispatched message can destroy the bar or give the capture to another window; either ends
    // the drag.
    if (!IsWindow(bar) || GetCapture() != bar) break;
  }
  if (IsWindow(bar)) {
    if (GetCapture() == bar) ReleaseCapture();
    // Cleared before the reports, so that painting follows the stored position again, including
    // one the parent sets in answer to SB_THUMBPOSITION.
    States()[bar].dragging = false;
    Redraw(bar);
    Report(bar, SB_THUMBPOSITION, tracked);
    Report(bar, SB_ENDSCROLL, 0);
  }
  // Posted again for the program's own loop.
  if (quit) PostQuitMessage(static_cast<std::int16_t>(message.wParam));
}

void OnButtonDown(HWND bar, LPARAM lParam) {
  if (!IsWindowEnabled(bar)) return;
  const BarGeometry g = Geometry(bar);
  const int x = static_cast<std::int16_t>(LOWORD(lParam));
  const BarPart part = PartAt(g, x);
  if (part == BarPart::None) return;
  if ((GetWindowLong(bar, GWL_STYLE) & WS_TABSTOP) != 0) SetFocus(bar);
  if (part == BarPart::Thumb) {
    TrackThumb(bar, x - g.thumbLeft);
    return;
  }
  // The press is recorded before the first report because a SetScrollPos made in answer runs
  // UpdatePressedInside, which needs the held part and the pointer's place. The timer starts after
  // the report, so the first delay counts from when the parent is done.
  ScrollBarState& state = States()[bar];
  state.pressed = part;
  state.pressedInside = true;
  state.pressedX = x;
  SetCapture(bar);
  Redraw(bar);
  Report(bar, CodeOf(part), 0);
  SetTimer(bar, kRepeatTimer, kFirstRepeatMs, nullptr);
}

// Whether the held part is still under the pointer.  The thumb moves under
// a still pointer too: once it reaches the pointer, the page area held is no
// longer there and the repeat stops.
void UpdatePressedInside(HWND bar) {
  ScrollBarState& state = States()[bar];
  if (state.pressed == BarPart::None) return;
  // In a bar 200 by 16 with range 0 to 100, a press at x = 60 with the thumb at the left end holds
  // PageDown. If the parent moves by 10 each time, the thumb covers 31 to 46 after the first
  // report and 46 to 61 after the second, so the part at 60 is then Thumb and the repeat stops.
  const bool inside = PartAt(Geometry(bar), state.pressedX) == state.pressed;
  if (inside != state.pressedInside) {
    state.pressedInside = inside;
    Redraw(bar);
  }
}

// Sliding off the held part only pauses the repeat: the part stays pressed, and coming back over
// it resumes.
void OnMouseMove(HWND bar, LPARAM lParam) {
  ScrollBarState& state = States()[bar];
  if (state.pressed == BarPart::None) return;
  state.pressedX = static_cast<std::int16_t>(LOWORD(lParam));
  UpdatePressedInside(bar);
}

void OnRepeat(HWND bar) {
  ScrollBarState& state = States()[bar];
  if (state.pressed == BarPart::None) {
    KillTimer(bar, kRepeatTimer);
    return;
  }
  // Setting the same timer id again replaces the long first delay with the short one.
  SetTimer(bar, kRepeatTimer, kRepeatMs, nullptr);
  UpdatePressedInside(bar);
  if (state.pressedInside) Report(bar, CodeOf(state.pressed), 0);
}

// Does nothing unless an arrow or page area is held. The press is cleared before the capture goes
// and the parent is told.
void OnButtonUp(HWND bar) {
  ScrollBarState& state = States()[bar];
  if (state.pressed == BarPart::None) return;
  state.pressed = BarPart::None;
  state.pressedInside = false;
  KillTimer(bar, kRepeatTimer);
  if (GetCapture() == bar) ReleaseCapture();
  Redraw(bar);
  Report(bar, SB_ENDSCROLL, 0);
}

// Each key-down message sends its code again, so a key held down scrolls repeatedly, with one
// SB_ENDSCROLL on release.
void OnKeyDown(HWND bar, WPARAM key) {
  if (!IsWindowEnabled(bar)) return;
  WPARAM code;
  switch (key) {
    case VK_LEFT: case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT: case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
  }
  States()[bar].keyScrolled = true;
  Report(bar, code, 0);
}

void OnKeyUp(HWND bar) {
  ScrollBarState& state = States()[bar];
  if (!state.keyScrolled) return;
  state.keyScrolled = false;
  Report(bar, SB_ENDSCROLL, 0);
}

// Returns the position before the change. The clamp relies on minimum <= maximum, which OnSetRange
// keeps. During a thumb drag the new position is stored, but the thumb is still drawn at the
// pointer.
LRESULT OnSetPosition(HWND bar, std::int16_t position, bool redraw) {
  ScrollBarState& state = States()[bar];
  const std::int16_t previous = state.position;
  state.position = std::clamp(position, state.minimum, state.maximum);
  if (redraw && previous != state.position) Redraw(bar);
  UpdatePressedInside(bar);
  return previous;
}

void OnSetRange(HWND bar, std::int16_t minimum, std::int16_t maximum, bool redraw) {
  ScrollBarState& state = States()[bar];
  state.minimum = minimum;
  // A reversed range shrinks to its minimum: 10 to 5 becomes 10 to 10, and the position is then
  // forced to 10.
  state.maximum = maximum < minimum ? minimum : maximum;
  state.position = std::clamp(state.position, state.minimum, state.maximum);
  if (redraw) Redraw(bar);
}

void OnPaint(HWND bar) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(bar, &paint);
  RECT client;
  GetClientRect(bar, &client);
  PaintScrollBar(dc, client, States()[bar], IsWindowEnabled(bar) != FALSE);
  EndPaint(bar, &paint);
}

LRESULT ScrollBarWindowProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Starts from a fresh record, even if the handle had one before.
    case WM_CREATE: States()[bar] = ScrollBarState{}; return 0;
    case WM_NCDESTROY: States().erase(bar); return DefWindowProc(bar, message, wParam, lParam);
    case WM_PAINT: OnPaint(bar); return 0;
    // Painting covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    // Asks the dialog manager to leave the arrow keys to the bar instead of moving the focus with
    // them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must scroll like the first.
    case WM_LBUTTONDBLCLK: OnButtonDown(bar, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(bar, lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(bar); return 0;
    case WM_TIMER: if (wParam == kRepeatTimer) OnRepeat(bar); return 0;
    case WM_KEYDOWN: OnKeyDown(bar, wParam); return 0;
    case WM_KEYUP: OnKeyUp(bar); return 0;
    case WM_SETFOCUS: States()[bar].focused = true; Redraw(bar); return 0;
    case WM_KILLFOCUS: States()[bar].focused = false; Redraw(bar); return 0;
    case WM_ENABLE: Redraw(bar); return 0;
    case SBM_SETPOS_PRIVATE: return OnSetPosition(bar, static_cast<std::int16_t>(wParam), LOWORD(lParam) != 0);
    case SBM_GETPOS_PRIVATE: return States()[bar].position;
    case SBM_SETRANGE_PRIVATE:
      OnSetRange(bar, static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)), wParam != 0);
      return 0;
    case SBM_GETRANGE_PRIVATE:
      // Both ends travel as 16-bit words; GetScrollRange casts them back to signed, so -5 goes out
      // as 0xFFFB and returns as -5.
      return MAKELPARAM(static_cast<WORD>(States()[bar].minimum), static_cast<WORD>(States()[bar].maximum));
    default: return DefWindowProc(bar, message, wParam, lParam);
  }
}

// Recognises a bar by its window procedure, not its class name, before any private message is sent
// to it.
bool IsScrollBarControl(HWND window, std::int16_t bar) {
  if (bar != SB_CTL) return false;  // only scroll bar controls exist here
  const Window* record = LookupWindow(window);
  return record != nullptr && record->windowClass != nullptr && record->procedure == ScrollBarWindowProc;
}

}  // namespace

void RegisterScrollBarClass() {
  WNDCLASS windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = ScrollBarWindowProc;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.lpszClassName = "SCROLLBAR";
  RegisterSystemClass(windowClass);
}

}  // namespace platform::user

// Returns the previous position, or 0 for a window that is not a scroll bar, which a caller cannot
// tell from a real position of 0.
std::int16_t SetScrollPos(HWND window, std::int16_t bar, std::int16_t position, BOOL redraw) {
  if (!platform::user::IsScrollBarControl(window, bar)) return 0;
  return static_cast<std::int16_t>(
      SendMessage(window, platform::user::SBM_SETPOS_PRIVATE, static_cast<WPARAM>(position), redraw));
}

std::int16_t GetScrollPos(HWND window, std::int16_t bar) {
  if (!platform::user::IsScrollBarControl(window, bar)) return 0;
  return static_cast<std::int16_t>(SendMessage(window, platform::user::SBM_GETPOS_PRIVATE, 0, 0));
}

void SetScrollRange(HWND window, std::int16_t bar, std::int16_t minimum, std::int16_t maximum, BOOL redraw) {
  if (!platform::user::IsScrollBarControl(window, bar)) return;
  SendMessage(window, platform::user::SBM_SETRANGE_PRIVATE, static_cast<WPARAM>(redraw != FALSE),
              MAKELPARAM(static_cast<WORD>(minimum), static_cast<WORD>(maximum)));
}

// Either pointer may be null; a window that is not a scroll bar gives 0 and 0.
void GetScrollRange(HWND window, std::int16_t bar, std::int16_t* minimum, std::int16_t* maximum) {
  std::int16_t low = 0, high = 0;
  if (platform::user::IsScrollBarControl(window, bar)) {
    const LRESULT range = SendMessage(window, platform::user::SBM_GETRANGE_PRIVATE, 0, 0);
    low = static_cast<std::int16_t>(LOWORD(range));
    high = static_cast<std::int16_t>(HIWORD(range));
  }
  if (minimum != nullptr) *minimum = low;
  if (maximum != nullptr) *maximum = high;
}
