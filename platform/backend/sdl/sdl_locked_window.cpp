// The protected saver's window on X11: grabbed before it shows, unmanaged,
// guarded (x11_lock_window.h), and made again when another program destroys
// it.  The keyboard and pointer are taken on the root window before
// anything is mapped, so a saver that cannot have them leaves the screen as
// it was and ends with kExitCannotLock; one that has shown stays, and keeps
// retrying a grab it loses.  Elsewhere than X11 the saver's window is the
// ordinary full-screen one (sdl_windows.cpp).
#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_pointer.h"
#include "platform/backend/sdl/sdl_renderer_choice.h"
#include "platform/backend/sdl/sdl_x11_handles.h"
#include "platform/backend/sdl/sdl_window_loss.h"
#include "platform/backend/sdl/x11_lock_window.h"

namespace platform::sdl {
namespace {

// How long a protected saver waits for the keyboard and pointer before it
// gives up showing itself.
constexpr std::uint64_t kGrabAtStartMs = 2000;

}  // namespace

SDL_Window* SdlBackend::MakeLockWindow(const std::string& title) {
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(AnsiToUtf8(title).c_str(), display_.x, display_.y, display_.w, display_.h, flags);
  if (window == nullptr) return nullptr;
  if (!MakeUnmanaged(window)) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return window;
}

SDL_Window* SdlBackend::ShowLockWindow(const std::string& title, bool* refused) {
  *refused = false;
  if (lockRefused_) {
    *refused = true;
    return nullptr;
  }
  SDL_Window* window = MakeLockWindow(title);
  if (window == nullptr) return nullptr;
  if (!grab_.TakeBeforeShowing(window, NowMs(), kGrabAtStartMs)) {
    // Never mapped: the screen is exactly as it was.
    SDL_DestroyWindow(window);
    lockRefused_ = true;
    *refused = true;
    std::fputs("gourdlight: could not grab the keyboard and pointer; the screen is not locked\n", stderr);
    return nullptr;
  }
  SDL_ShowWindow(window);
  return window;
}

void SdlBackend::GuardLock(SdlWindow& window) {
  X11LockGuard::OwnWindows own;
  own.above = [this](std::vector<unsigned long>& above) {
    covers_.AppendWindows(above);
    for (const SdlWindow& other : windows_) {
      if (!other.locked && !other.lost && !other.target) above.push_back(XWindowOf(other.window));
    }
  };
  own.isOwn = [this](unsigned long xwindow) {
    std::vector<unsigned long> covers;
    covers_.AppendWindows(covers);
    for (unsigned long cover : covers) {
      if (cover == xwindow) return true;
    }
    for (const SdlWindow& other : windows_) {
      if (!other.lost && XWindowOf(other.window) == xwindow) return true;
    }
    return false;
  };
  own.covers = [this](std::vector<X11LockGuard::OwnWindows::Cover>& covers) { covers_.AppendGuarded(covers); };
  lock_.Start(window.window, display_, std::move(own));
  // The pointer entering a window is a movement to where it is, on which
  // the platform sets the window's cursor; the grab, taken before the window
  // showed, keeps that event from SDL, so the movement is given here when
  // the pointer is on the window.  On another monitor's cover its own
  // entering tells where the pointer is; over the backstop nothing does, as
  // over no window of the saver's.
  int desktopX = 0;
  int desktopY = 0;
  int screen = 0;
  DesktopPointer(window.window, desktopX, desktopY, &screen);
  const SDL_Point pointer{desktopX, desktopY};
  if (screen != covers_.OwnScreen() || !SDL_PointInRect(&pointer, &display_)) return;
  InputEvent entered;
  entered.kind = InputEvent::Kind::MouseMove;
  entered.window = window.id;
  CursorPos(entered.x, entered.y);
  pending_.Push(entered);
}

bool SdlBackend::RemakeLockWindow(SdlWindow& window) {
  SDL_Window* fresh = MakeLockWindow(SDL_GetWindowTitle(window.window));
  if (fresh == nullptr) return false;
  SDL_ShowWindow(fresh);
  // The old SDL window is never handed back to SDL (see sdl_window_loss.h).
  abandoned_.push_back(window.window);
  window.window = fresh;
  window.sdlId = SDL_GetWindowID(fresh);
  window.surface = nullptr;  // the next present sends a whole frame
  window.frameWidth = 0;     // (into a shared image too)
  if (window.shm) {
    window.shm = OpenShmImage(fresh);
    if (!window.shm) return false;
  } else if (window.renderer != nullptr) {
    window.renderer = CreateRendererFor(fresh, vsync_);
    window.frame = nullptr;
    if (window.renderer == nullptr) return false;
  }
  grab_.MoveTo(fresh);
  covers_.Cover(fresh, display_);
  GuardLock(window);
  // Black until the next frame, which the platform sends within a tick (a
  // shared image was sent black when it was made).
  if (!window.shm && window.renderer == nullptr && CurrentSurface(window) != nullptr) SDL_UpdateWindowSurface(fresh);
  return true;
}

}  // namespace platform::sdl
