// The active window, the keyboard focus, the mouse capture and enabling.
// Every change of the active window sends WM_NCACTIVATE and WM_ACTIVATE to
// both sides and WM_ACTIVATEAPP to every top-level window when the program
// as a whole gains or loses activation.  What a window answers to
// WM_NCACTIVATE only decides how its caption looks; it never stops the
// change, so a window cannot trap activation.  The desktop giving the
// keyboard focus to another program's window is the program losing
// activation as a whole, with those messages in that order; the focus coming
// back reactivates the window that had it.
#include "platform/user/queue/queued_message.h"
#include "platform/user/windows/window_manager.h"

namespace platform::user {
namespace {

struct ActivationState {
  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;
  bool programActive = false;
  // What was active and focused when the desktop took the focus away.
  HWND activeBeforeDesktop = 0;
  HWND focusBeforeDesktop = 0;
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

NativeWindowId NativeWindowShowing(Window* window) {
  const Window* root = NativeRootOf(window);
  return root != nullptr ? root->native : 0;
}

bool CanBeActive(const Window* window) {
  return window != nullptr && !window->destroying && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
}

// The window to activate when the desktop focuses `native`: the one that
// was active before, when it is shown there, else the topmost window shown
// there that can be active (a modal popup over its disabled owner).
Window* WindowToReactivate(NativeWindowId native) {
  Window* before = LookupWindow(State().activeBeforeDesktop);
  if (CanBeActive(before) && NativeWindowShowing(before) == native) return before;
  for (HWND handle : TopLevelWindows()) {
    Window* window = LookupWindow(handle);
    if (CanBeActive(window) && NativeWindowShowing(window) == native) return window;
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

void FollowNativeFocus(const InputEvent& event) {
  ActivationState& state = State();
  if (event.window == 0) return;
  if (event.kind == InputEvent::Kind::FocusLost) {
    // Focus that leaves a native window the active window is not shown in
    // changes nothing here.
    Window* active = LookupWindow(state.active);
    if (active == nullptr || NativeWindowShowing(active) != event.window) return;
    state.activeBeforeDesktop = state.active;
    state.focusBeforeDesktop = state.focus;
    // The pointer may have moved where the program could not see it (over
    // the other program's window, under its grab): what the windows learn
    // on losing activation is where it really is.
    if (HasBackend()) {
      int x = 0;
      int y = 0;
      CurrentBackend().CursorPos(x, y);
      NoteCursorPosition(x, y);
    }
    ActivateWindow(nullptr, WA_INACTIVE);
    return;
  }
  Window* next = WindowToReactivate(event.window);
  if (next == nullptr || next->handle == state.active) return;
  const HWND focusBefore = state.focusBeforeDesktop;
  ActivateWindow(next, WA_ACTIVE);
  // WM_ACTIVATE normally puts the focus back; a window whose procedure does
  // not gets the control it had.
  if (state.active == next->handle && state.focus == 0 && IsAlive(focusBefore) &&
      IsInside(focusBefore, next->handle)) {
    SetFocus(focusBefore);
  }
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
