// The active window, the keyboard focus, the mouse capture and enabling.
// Every change of the active window sends WM_NCACTIVATE and WM_ACTIVATE to
// both sides and WM_ACTIVATEAPP to every top-level window when the program
// as a whole gains or loses activation.  What a window answers to
// WM_NCACTIVATE only decides how its caption looks; it never stops the
// change, so a window cannot trap activation.
#include "platform/user/window_manager.h"

namespace platform::user {
namespace {

struct ActivationState {
  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;
  bool programActive = false;
};

ActivationState& State() {
  static ActivationState state;
  return state;
}

bool IsAlive(HWND handle) {
  const Window* window = LookupWindow(handle);
  return window != nullptr && !window->destroying;
}

bool IsInside(HWND handle, HWND window) { return handle != 0 && (handle == window || IsChild(window, handle)); }

void TellEveryTopLevel(BOOL active) {
  const std::vector<HWND> windows = TopLevelWindows();
  for (HWND handle : windows) {
    if (IsAlive(handle)) SendMessage(handle, WM_ACTIVATEAPP, static_cast<WPARAM>(active), 0);
  }
}

// The window that takes over when `going` stops being active: its owner if
// that can be active, else the topmost window that can.
Window* Successor(const Window& going) {
  Window* owner = LookupWindow(going.owner);
  auto canTakeOver = [&](const Window* w) {
    return w != nullptr && w != &going && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
  };
  if (canTakeOver(owner)) return owner;
  for (HWND handle : TopLevelWindows()) {
    Window* window = LookupWindow(handle);
    if (canTakeOver(window) && window->owner != going.handle) return window;
  }
  return nullptr;
}

}  // namespace

void ActivateWindow(Window* window, WPARAM how) {
  ActivationState& state = State();
  const HWND previous = state.active;
  const HWND next = window ? window->handle : 0;
  if (window != nullptr) {
    BringToTopOfZOrder(*window);
    MarkDirty(*window);
  }
  if (previous == next) return;

  if (IsAlive(previous)) {
    SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, 0));
  }
  state.active = next;
  if (next == 0) {
    if (state.programActive) {
      state.programActive = false;
      TellEveryTopLevel(FALSE);
    }
    if (state.focus != 0) SetFocus(0);
    return;
  }
  SendMessage(next, WM_QUERYNEWPALETTE, 0, 0);
  if (!state.programActive) {
    state.programActive = true;
    TellEveryTopLevel(TRUE);
  }
  if (state.active != next || !IsAlive(next)) return;
  SendMessage(next, WM_NCACTIVATE, TRUE, 0);
  SendMessage(next, WM_ACTIVATE, how, MAKELPARAM(previous, 0));
}

void OnWindowGoing(Window& window) {
  ActivationState& state = State();
  if (IsInside(state.capture, window.handle)) state.capture = 0;
  if (state.active == window.handle) ActivateWindow(Successor(window), WA_ACTIVE);
  if (IsInside(state.focus, window.handle)) {
    // The focus of a child that goes returns to its parent.
    const HWND parent = IsTopLevel(window) ? 0 : window.parent;
    SetFocus(IsAlive(parent) && IsShowing(*LookupWindow(parent)) ? parent : 0);
    if (IsInside(state.focus, window.handle)) state.focus = 0;
  }
}

void DeactivateAppForTesting() { ActivateWindow(nullptr, WA_INACTIVE); }

void ResetActivationForTesting() { State() = ActivationState{}; }

}  // namespace platform::user

using namespace platform::user;

HWND SetActiveWindow(HWND window) {
  const HWND previous = State().active;
  Window* top = TopLevelOf(LookupWindow(window));
  if (top == nullptr || top->handle == DesktopWindowHandle() || top->destroying) return 0;
  ActivateWindow(top, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() { return State().active; }

HWND SetFocus(HWND window) {
  ActivationState& state = State();
  const HWND previous = state.focus;
  if (window == 0) {
    if (previous != 0) {
      state.focus = 0;
      SendMessage(previous, WM_KILLFOCUS, 0, 0);
    }
    return previous;
  }
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle() || record->destroying || !IsEffectivelyEnabled(*record)) {
    return 0;
  }
  Window* top = TopLevelOf(record);
  if (top != nullptr && top->handle != state.active) ActivateWindow(top, WA_ACTIVE);
  if (!IsAlive(window)) return 0;
  const HWND before = state.focus;
  if (before == window) return previous;
  if (IsAlive(before)) SendMessage(before, WM_KILLFOCUS, window, 0);
  if (state.focus != before || !IsAlive(window)) return previous;
  state.focus = window;
  SendMessage(window, WM_SETFOCUS, before, 0);
  return previous;
}

HWND GetFocus() { return State().focus; }

HWND SetCapture(HWND window) {
  const HWND previous = State().capture;
  if (IsAlive(window)) State().capture = window;
  return previous;
}

void ReleaseCapture() { State().capture = 0; }

HWND GetCapture() { return State().capture; }

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* record = LookupWindow(window);
  if (record == nullptr || window == DesktopWindowHandle()) return FALSE;
  const bool wasDisabled = (record->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    record->style &= ~WS_DISABLED;
    SendMessage(window, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    record->style |= WS_DISABLED;
    ActivationState& state = State();
    if (IsInside(state.focus, window)) SetFocus(0);
    if (IsInside(state.capture, window)) state.capture = 0;
    SendMessage(window, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}
