// Waiting for input and turning SDL's events into the platform's: one plain
// switch.  Typed text arrives as ANSI characters, one event per byte, right
// after the key press that typed it.  Keys that type no text (Enter,
// Backspace, Tab, Esc, Ctrl+letter) send no character: the platform's key
// translation makes their control characters, as the old one did.  SDL_QUIT is
// ignored: the only way it comes is the last window closing, and that
// window's own close request has already been passed on.
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_buttons.h"
#include "platform/backend/sdl/sdl_key_map.h"
#include "platform/backend/sdl/sdl_randr.h"
#include "platform/backend/sdl/sdl_raw_keys.h"
#include "platform/backend/sdl/sdl_signals.h"
#include "platform/backend/sdl/sdl_window_loss.h"
#include "platform/backend/sdl/sdl_x11_handles.h"
#include "platform/backend/sdl/x11_wait.h"

namespace platform::sdl {
namespace {

// However far away the deadline is, the loop looks at the termination flag
// at least this often, in case the wake-up event is lost.
constexpr std::uint64_t kLongestSleepMs = 1000;
// With no window open SDL can only wait by polling every millisecond, so
// the loop sleeps in short steps of its own instead.
constexpr std::uint64_t kWindowlessStepMs = 50;

// The modifier keys held, with `altKeys` the Alt keys that count.
void SetModifiers(InputEvent& event, unsigned mod, unsigned altKeys = KMOD_ALT) {
  event.alt = (mod & altKeys) != 0;
  event.shift = (mod & KMOD_SHIFT) != 0;
  event.ctrl = (mod & KMOD_CTRL) != 0;
}

}  // namespace

bool SdlBackend::WaitEvent(InputEvent& event, std::uint64_t deadlineMs) {
  for (;;) {
    if (!terminationDelivered_) {
      const int exitCode = TerminationExitCode();
      if (exitCode != 0) {
        terminationDelivered_ = true;
        event = InputEvent{};
        event.kind = InputEvent::Kind::Terminate;
        event.exitCode = exitCode;
        return true;
      }
    }
    if (pending_.Pop(event)) return true;

    const std::uint64_t now = NowMs();
    const std::uint64_t nextGrabAttempt = grab_.Service(now);
    covers_.FollowMonitorChanges(now);
    DeliverRawPresses(now);
    if (pending_.Pop(event)) return true;
    if (now >= deadlineMs) {
      // Past the deadline the desktop is still asked once, without waiting,
      // so that a caller that only polls sees input too.
      SDL_Event sdlEvent;
      while (SDL_PollEvent(&sdlEvent) != 0) {
        Translate(sdlEvent);
        if (pending_.Pop(event)) return true;
      }
      return false;
    }
    const std::uint64_t until = std::min({deadlineMs, nextGrabAttempt, rawActivity_.NextDueMs()});
    std::uint64_t sleepMs = until > now ? until - now : 1;
    sleepMs = std::min(sleepMs, windows_.empty() ? kWindowlessStepMs : kLongestSleepMs);
    if (windows_.empty()) {
      SDL_Delay(static_cast<Uint32>(sleepMs));
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      continue;
    }
    SDL_Event sdlEvent;
    if (xDisplay_ == nullptr && !triedX11_) {
      triedX11_ = true;
      const std::optional<X11Handles> x = X11HandlesOf(windows_.front().window);
      if (x) xDisplay_ = x->display;
    }
    if (xDisplay_ == nullptr) {
      if (SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(sleepMs)) != 0) Translate(sdlEvent);
      continue;
    }
    // On X11 the loop sleeps on the connection itself: SDL would wake
    // every few milliseconds to look again.
    if (SDL_PollEvent(&sdlEvent) != 0) {
      Translate(sdlEvent);
      continue;
    }
    WaitOnX11(xDisplay_, TerminationWakeFd(), static_cast<int>(sleepMs));
  }
}

void SdlBackend::Translate(const SDL_Event& event) {
  if (DrawsForDaemon()) {
    // Input is the daemon's: the saver neither ends on it nor sees it.
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
        return;
      case SDL_SYSWMEVENT:
        if (IsTargetDestroyed(event.syswm)) OnTargetDestroyed();
        return;
      default:
        break;
    }
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      TranslateKey(event.key, true);
      break;
    case SDL_KEYUP:
      TranslateKey(event.key, false);
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text);
      break;
    case SDL_MOUSEMOTION: {
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.window = PlatformId(event.motion.windowID);
      covers_.Pointer().Left();
      grab_.ShowCursorFor(InputGrab::PointerOver::kSaverWindow);
      ToScreen(event.motion.windowID, event.motion.x, event.motion.y, move.x, move.y);
      pending_.Push(move);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      TranslateButton(event.button, true);
      break;
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event.button, false);
      break;
    case SDL_MOUSEWHEEL:
      TranslateWheel(event.wheel);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_SYSWMEVENT: {
      lock_.Handle(event.syswm);
      TranslateBackstopPointer(event.syswm);
      rawActivity_.NoteOrdinaryPress(event.syswm);
      TranslateRawKey(event.syswm);
      TranslateWindowLoss(event.syswm);
      InputEvent covered[2];
      const int count = covers_.Translate(event.syswm, ScreenWidth(), ScreenHeight(), scale_, covered);
      for (int i = 0; i < count; ++i) pending_.Push(covered[i]);
      FollowPointerOnCovers();
      break;
    }
    default:
      if (rawActivityType_ != 0 && event.type == rawActivityType_) rawActivity_.NoteRawPress(event.user, NowMs());
      // SDL_QUIT, the wake-up event of the signal helper, and everything the
      // old platform had no message for.
      break;
  }
}

void SdlBackend::TranslateKey(const SDL_KeyboardEvent& key, bool down) {
  InputEvent out;
  out.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  out.window = PlatformId(key.windowID);
  out.vk = VirtualKeyFor(key.keysym.sym, key.keysym.scancode);
  SetModifiers(out, key.keysym.mod);
  out.repeat = key.repeat != 0;
  pending_.Push(out);
}

// SDL queues its own key event right behind the raw one it came from, so a
// raw key event that the next queued event does not match is a key SDL
// dropped.  (Auto-repeat sends no releases between presses: SDL asks the X
// server for detectable auto-repeat.)
void SdlBackend::TranslateRawKey(const SDL_SysWMEvent& raw) {
  bool down = false;
  if (!IsRawKeyEvent(raw, down)) return;
  SDL_Event next;
  const Uint32 kind = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Our helper threads' events (a raw press, a signal's wake-up) may have
  // been pushed in between: they are not SDL's, so they are looked past.
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_USEREVENT - 1) == 1 && next.type == kind) return;
  InputEvent out;
  out.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  if (SDL_Window* focus = SDL_GetKeyboardFocus()) out.window = PlatformId(SDL_GetWindowID(focus));
  SetModifiers(out, SDL_GetModState());
  pending_.Push(out);
}

// A window of ours destroyed by another program ends the process, as a lost
// display does: there is nothing left to show the saver or the dialog in.
// The protected saver's window is made again instead, and the lock holds.
void SdlBackend::TranslateWindowLoss(const SDL_SysWMEvent& raw) {
  const unsigned long destroyed = DestroyedXWindow(raw);
  if (destroyed == 0) return;
  // The protected saver's covers are made again too.  A popup in one is
  // lost with it: its own destruction is reported as well.
  if (lock_.Guarding() && covers_.Remake(destroyed)) return;
  for (SdlWindow& window : windows_) {
    // A popup on a cover goes with its cover when the monitor is taken away.
    if (window.coverChild == destroyed) window.lost = true;
    // SDL itself replaces a window's X window once while it sets up some
    // renderers; the old one going is no loss.
    if (window.target || window.lost || XWindowOf(window.window) != destroyed) continue;
    if (window.locked && RemakeLockWindow(window)) continue;
    window.lost = true;
    if (grab_.Window() == window.window) grab_.Stop();
    if (lostWindowExitCode_ == 0) {
      lostWindowExitCode_ = kExitDisplayLost;
      std::fputs("gourdlight: the window was destroyed by another program\n", stderr);
    }
  }
}

SDL_Window* SdlBackend::FullScreenWindow() const {
  for (const SdlWindow& window : windows_) {
    if (window.fullscreen) return window.window;
  }
  return nullptr;
}

// A press that reached only another program is a key with code 0, or a
// button where the pointer is, for the full-screen window: what ends the
// unprotected saver.  A key goes to the window with the focus, so when
// another program has it, the saver's window is given it back first.
void SdlBackend::DeliverRawPresses(std::uint64_t nowMs) {
  X11RawActivity::Press press;
  while (rawActivity_.TakeDuePress(nowMs, press)) {
    SDL_Window* saver = FullScreenWindow();
    if (saver == nullptr) return;
    InputEvent out;
    out.window = PlatformId(SDL_GetWindowID(saver));
    if (press.code == X11RawActivity::kKeyPressed) {
      if (SDL_GetKeyboardFocus() != saver) {
        InputEvent focus;
        focus.kind = InputEvent::Kind::FocusGained;
        focus.window = out.window;
        pending_.Push(focus);
      }
      out.kind = InputEvent::Kind::KeyDown;
      pending_.Push(out);
    } else {
      CursorPos(out.x, out.y);
      InputEvent events[2];
      const int count = PlatformEventsOfXButton(static_cast<unsigned>(press.button), true, out, events);
      for (int i = 0; i < count; ++i) pending_.Push(events[i]);
    }
  }
}

// `alt` on a character means the left Alt key is down, so that the platform
// can treat Alt+letter as a mnemonic; the right Alt key is AltGr on many
// layouts and types ordinary characters.
void SdlBackend::TranslateText(const SDL_TextInputEvent& text) {
  std::uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const std::size_t count = Utf8ToAnsi(text.text, bytes, sizeof bytes);
  const SDL_Keymod mod = SDL_GetModState();
  for (std::size_t i = 0; i < count; ++i) {
    InputEvent character;
    character.kind = InputEvent::Kind::Char;
    character.window = PlatformId(text.windowID);
    character.ch = bytes[i];
    SetModifiers(character, mod, KMOD_LALT);
    pending_.Push(character);
  }
}

// Left, right and middle (sdl_buttons.h).
void SdlBackend::TranslateButton(const SDL_MouseButtonEvent& button, bool down) {
  InputEvent out;
  out.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  out.window = PlatformId(button.windowID);
  covers_.Pointer().Left();
  grab_.ShowCursorFor(InputGrab::PointerOver::kSaverWindow);
  out.button = PlatformButtonOfSdl(button.button);
  ToScreen(button.windowID, button.x, button.y, out.x, out.y);
  pending_.Push(out);
}

// The old platform knew no wheel: a turn of it is a click (sdl_buttons.h).
void SdlBackend::TranslateWheel(const SDL_MouseWheelEvent& wheel) {
  InputEvent at;
  at.window = wheel.windowID;
  ToScreen(wheel.windowID, wheel.mouseX, wheel.mouseY, at.x, at.y);
  InputEvent out[2];
  const int count = PlatformEventsOfWheel(at, out);
  for (int i = 0; i < count; ++i) pending_.Push(out[i]);
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& event) {
  SdlWindow* window = Find(event.windowID);
  if (window == nullptr) return;
  // A popup on another monitor's cover moves only when told to, in the
  // cover's own corner, and never has the focus: only its exposes count.
  if (window->coverChild != 0) {
    if (event.event == SDL_WINDOWEVENT_EXPOSED) ShowFrame(*window);
    return;
  }
  if (window->target) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE: {
        // The close button of our own window ends the program, with no
        // password asked: nothing here is locked.
        InputEvent end;
        end.kind = InputEvent::Kind::Terminate;
        pending_.Push(end);
        return;
      }
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        OnTargetResized(event.data1, event.data2);
        return;
      default:
        break;
    }
  }
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: {
      InputEvent close;
      close.kind = InputEvent::Kind::CloseRequest;
      close.window = window->id;
      pending_.Push(close);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      ShowFrame(*window);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // A window manager's placement, its frame, or a drag.  A window
      // manager may also put the full-screen window on another monitor than
      // the one asked for: the screen is then that monitor.
      if (window->fullscreen) {
        FollowFullScreenWindow(*window, event.data1, event.data2);
      } else {
        InputEvent moved;
        moved.kind = InputEvent::Kind::Moved;
        moved.window = window->id;
        moved.x = FromDesktopX(event.data1);
        moved.y = FromDesktopY(event.data2);
        pending_.Push(moved);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      InputEvent focus;
      focus.kind = event.event == SDL_WINDOWEVENT_FOCUS_GAINED ? InputEvent::Kind::FocusGained
                                                               : InputEvent::Kind::FocusLost;
      focus.window = window->id;
      pending_.Push(focus);
      if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && grab_.Window() == window->window) grab_.OnFocusLost(NowMs());
      break;
    }
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      if (grab_.Window() == window->window) grab_.OnFocusLost(NowMs());
      break;
    default:
      break;
  }
}

void SdlBackend::FollowFullScreenWindow(SdlWindow& window, int x, int y) {
  window.left = x;
  window.top = y;
  if (window.target || (x == display_.x && y == display_.y)) return;
  const SDL_Rect monitor = MonitorAt(window.window, x, y, display_);
  if (monitor.x == display_.x && monitor.y == display_.y && monitor.w == display_.w && monitor.h == display_.h) return;
  const bool resized = monitor.w != display_.w || monitor.h != display_.h;
  display_ = monitor;
  covers_.Cover(window.window, display_);
  if (resized) PushScreenResized();
}

void SdlBackend::PushScreenResized() {
  InputEvent screen;
  screen.kind = InputEvent::Kind::ScreenResized;
  screen.x = ScreenWidth();
  screen.y = ScreenHeight();
  pending_.Push(screen);
}

// The pointer over screen that no monitor shows is off every cover: a
// movement there is one of the saver's, at the nearest edge of its screen.
void SdlBackend::TranslateBackstopPointer(const SDL_SysWMEvent& raw) {
  int rootX = 0;
  int rootY = 0;
  if (!lock_.PointerOnBackstop(raw, rootX, rootY)) return;
  covers_.Pointer().Left();
  grab_.ShowCursorFor(InputGrab::PointerOver::kSaverWindow);
  const XEvent& x = raw.msg->msg.x11.event;
  InputEvent out;
  out.x = SDL_clamp(FromDesktopX(rootX), 0, ScreenWidth() - 1);
  out.y = SDL_clamp(FromDesktopY(rootY), 0, ScreenHeight() - 1);
  for (const SdlWindow& window : windows_) {
    if (window.locked) out.window = window.id;
  }
  if (x.type == MotionNotify) {
    out.kind = InputEvent::Kind::MouseMove;
    pending_.Push(out);
    return;
  }
  InputEvent buttons[2];
  const int count = PlatformEventsOfXButton(x.xbutton.button, x.type == ButtonPress, out, buttons);
  for (int i = 0; i < count; ++i) pending_.Push(buttons[i]);
}

void SdlBackend::ToScreen(std::uint32_t sdlWindowId, int windowX, int windowY, int& x, int& y) {
  SdlWindow* window = Find(sdlWindowId);
  if (window == nullptr) {
    CursorPos(x, y);
    return;
  }
  int left = window->left;
  int top = window->top;
  if (!window->fullscreen) SDL_GetWindowPosition(window->window, &left, &top);
  x = FromDesktopX(left + windowX);
  y = FromDesktopY(top + windowY);
}

}  // namespace platform::sdl
