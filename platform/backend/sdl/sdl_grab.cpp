// SDL's own grab on X11 does not look at what the server answered, so here
// the grab is XGrabKeyboard/XGrabPointer, and it counts only when both return
// GrabSuccess.  The lock window's grab is on the root window of its screen:
// a grab on the window itself would end the moment another client unmapped
// it, and any client may; the root is never unmapped.  Any other grab is on
// its window.  With owner events on,
// input for our own windows still reaches them as usual.  A failed attempt
// is retried every 50 ms for 2 s, then every second for as long as the grab
// is wanted (with one line on stderr, since input may then reach other
// programs).  While held it is asserted again once a second.
//
// SDL must never hear, while the grab is wanted, of the events it answers
// by setting its own grab state on the window: the focus lost or gained,
// the pointer entering or leaving (onto a monitor's cover and back), and a
// window manager's change of the window's state.  Its own state is "not
// grabbed", so each of those lets go of the keyboard and the pointer, and
// another program would find a gap.  Those events of the window are
// therefore switched off for SDL's connection until the grab ends; keys,
// buttons and movement still come, to the grab window.
//
// Wayland has no global grab at all.  A window may only confine the pointer
// to itself and ask the compositor, through the keyboard-shortcuts-inhibit
// protocol, to pass its shortcuts through; the compositor can refuse, and
// switching away always stays possible.  Locking a Wayland session is the
// compositor's own job, so there SDL's window grab is the best there is.
#include "platform/backend/sdl/sdl_grab.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <cstdio>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

constexpr std::uint64_t kFastRetryMs = 50;
constexpr std::uint64_t kFastRetryForMs = 2000;
constexpr std::uint64_t kSlowRetryMs = 1000;
constexpr std::uint64_t kReassertMs = 1000;
constexpr long kUngrabbingEvents = FocusChangeMask | EnterWindowMask | LeaveWindowMask | PropertyChangeMask;
constexpr unsigned int kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// The root of the window's screen, or 0 off X11.
unsigned long RootOf(SDL_Window* window) {
  const std::optional<X11Handles> x = X11HandlesOf(window);
  XWindowAttributes attributes;
  if (!x || XGetWindowAttributes(x->display, x->window, &attributes) == 0) return 0;
  return attributes.root;
}

}  // namespace

void InputGrab::Start(SDL_Window* window, std::uint64_t nowMs) {
  if (window_ != nullptr && window_ != window) Stop();
  if (window_ == nullptr) StopUngrabbingEvents(window);
  window_ = window;
  warned_ = false;
  nextAttemptMs_ = nowMs;
  fastRetryUntilMs_ = nowMs + kFastRetryForMs;
}

bool InputGrab::TakeBeforeShowing(SDL_Window* window, std::uint64_t nowMs, std::uint64_t forMs) {
  Start(window, nowMs);
  root_ = RootOf(window);
  for (std::uint64_t waited = 0;; waited += kFastRetryMs) {
    if (Attempt()) {
      nextAttemptMs_ = nowMs + waited + kReassertMs;
      return true;
    }
    if (waited >= forMs) break;
    SDL_Delay(static_cast<Uint32>(kFastRetryMs));
  }
  Stop();
  return false;
}

void InputGrab::MoveTo(SDL_Window* window) {
  if (window_ == nullptr || window == window_) return;
  // The old window is gone with its event mask: nothing to restore there.
  ungrabbingEventsStopped_ = false;
  StopUngrabbingEvents(window);
  window_ = window;
}

void InputGrab::Stop() {
  if (window_ == nullptr) return;
  Release();
  RestoreUngrabbingEvents();
  window_ = nullptr;
  root_ = 0;
}

void InputGrab::StopUngrabbingEvents(SDL_Window* window) {
  const std::optional<X11Handles> x = X11HandlesOf(window);
  XWindowAttributes attributes;
  if (!x || XGetWindowAttributes(x->display, x->window, &attributes) == 0) return;
  restoreEventMask_ = attributes.your_event_mask;
  ungrabbingEventsStopped_ = true;
  XSelectInput(x->display, x->window, restoreEventMask_ & ~kUngrabbingEvents);
  XSync(x->display, False);
  // Such an event the server sent before it saw the change is handled now,
  // before the first attempt, so that it cannot undo a grab already taken.
  SDL_PumpEvents();
}

void InputGrab::RestoreUngrabbingEvents() {
  if (!ungrabbingEventsStopped_) return;
  const std::optional<X11Handles> x = X11HandlesOf(window_);
  if (!x) return;
  XSelectInput(x->display, x->window, restoreEventMask_);
  XFlush(x->display);
  ungrabbingEventsStopped_ = false;
}

void InputGrab::OnFocusLost(std::uint64_t nowMs) {
  if (window_ == nullptr) return;
  nextAttemptMs_ = nowMs;
  fastRetryUntilMs_ = nowMs + kFastRetryForMs;
}

std::uint64_t InputGrab::Service(std::uint64_t nowMs) {
  if (window_ == nullptr) return UINT64_MAX;
  if (nowMs < nextAttemptMs_) return nextAttemptMs_;
  if (Attempt()) {
    nextAttemptMs_ = nowMs + kReassertMs;
  } else if (nowMs < fastRetryUntilMs_) {
    nextAttemptMs_ = nowMs + kFastRetryMs;
  } else {
    if (!warned_) {
      std::fprintf(stderr, "gourdlight: could not grab the keyboard and pointer; other programs may get input\n");
      warned_ = true;
    }
    nextAttemptMs_ = nowMs + kSlowRetryMs;
  }
  return nextAttemptMs_;
}

// With no cursor of its own the grab shows the cursor of the window under
// the pointer when that window is inside the grab window, and the grab
// window's own elsewhere.  Grabbed on the saver's window, the pointer on a
// cover would show the saver's arrow before the saver first hid it: over the
// night there the grab shows no cursor at all, and over a popup there the
// saver window's, as the platform sets it (the arrow over the password
// prompt).  Grabbed on the root, the window under the pointer is a cover or
// a popup in it, or on another X screen no window of the grab's at all, so
// over a popup the grab shows the saver's arrow itself: the one SDL shows,
// XC_left_ptr, or none while the saver hides its cursor.
unsigned long InputGrab::GrabCursor(const X11Handles& x) {
  bool hidden = cursorFor_ == PointerOver::kNightOnCover;
  if (cursorFor_ == PointerOver::kPopupOnCover && root_ != 0) {
    if (saverCursorShown_) {
      if (arrowCursor_ == 0) arrowCursor_ = XCreateFontCursor(x.display, XC_left_ptr);
      cursorDisplay_ = x.display;
      return arrowCursor_;
    }
    hidden = true;
  }
  if (!hidden) return None;
  if (blankCursor_ == 0) {
    blankCursor_ = MakeBlankCursor(x.display, x.window);
    cursorDisplay_ = x.display;
  }
  return blankCursor_;
}

void InputGrab::ShowCursorFor(PointerOver where) {
  if (where == cursorFor_) return;
  cursorFor_ = where;
  ChangeCursor();
}

void InputGrab::SaverCursorShown(bool shown) {
  if (shown == saverCursorShown_) return;
  saverCursorShown_ = shown;
  if (cursorFor_ == PointerOver::kPopupOnCover) ChangeCursor();
}

void InputGrab::ChangeCursor() {
  const std::optional<X11Handles> x = X11HandlesOf(window_);
  if (!x) return;
  // Changes the cursor of a grab that is held; a grab taken later uses it.
  XChangeActivePointerGrab(x->display, kPointerEvents, GrabCursor(*x), CurrentTime);
  XFlush(x->display);
}

bool InputGrab::Attempt() {
  const std::optional<X11Handles> x = X11HandlesOf(window_);
  if (!x) {
    SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
    SDL_SetWindowMouseGrab(window_, SDL_TRUE);
    return SDL_GetWindowKeyboardGrab(window_) == SDL_TRUE;
  }
  // Owner events on: our own windows still get their input as usual, and
  // everything else on the display comes to the grab.
  const ::Window grabWindow = root_ != 0 ? root_ : x->window;
  const int keyboard = XGrabKeyboard(x->display, grabWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  const int pointer = XGrabPointer(x->display, grabWindow, True, kPointerEvents, GrabModeAsync, GrabModeAsync,
                                   None, GrabCursor(*x), CurrentTime);
  return keyboard == GrabSuccess && pointer == GrabSuccess;
}

void InputGrab::Release() {
  const std::optional<X11Handles> x = X11HandlesOf(window_);
  if (!x) {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    SDL_SetWindowMouseGrab(window_, SDL_FALSE);
    return;
  }
  XUngrabKeyboard(x->display, CurrentTime);
  XUngrabPointer(x->display, CurrentTime);
  if (cursorDisplay_ == x->display) {
    if (blankCursor_ != 0) XFreeCursor(x->display, blankCursor_);
    if (arrowCursor_ != 0) XFreeCursor(x->display, arrowCursor_);
  }
  blankCursor_ = 0;
  arrowCursor_ = 0;
  cursorDisplay_ = nullptr;
  XFlush(x->display);
}

}  // namespace platform::sdl
