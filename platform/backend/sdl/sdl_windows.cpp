// Native windows.  The saver's is borderless, full screen on its monitor and
// kept above everything; a popup that does not fit inside its owner's window
// is borderless at its place, transient for its owner's window so that the
// desktop keeps it above that; every other is an ordinary decorated window
// whose content area is the platform's window rectangle, scaled to the desktop.
// The saver's window on X11 has a shared image of our own; any other window
// is drawn through its own surface where SDL gives one (on X11 a
// shared-memory image of the window, with no renderer and no OpenGL context
// at all, which start-up, memory and every frame would pay for); only
// where there is none, or a renderer is asked for, does it get a renderer.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_desktop_frame.h"
#include "platform/backend/sdl/sdl_renderer_choice.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

// On X11 the saver's window is full screen by asking for it before it is
// mapped, as a client may, rather than through SDL's full-screen mode:
// after mapping a window in that mode, and again on leaving it, SDL waits
// up to 100 ms for a window manager to answer, and bare X has none to.  A
// window manager maps the window full screen, above its panels; without one
// it is simply a borderless window the size of the monitor, raised.
bool AskForFullScreenBeforeMapping(SDL_Window* window) {
  const std::optional<X11Handles> x = X11HandlesOf(window);
  if (!x) return false;
  const Atom fullScreen = XInternAtom(x->display, "_NET_WM_STATE_FULLSCREEN", False);
  // Added to the states SDL gave the window (above the others, not in the task bar).
  XChangeProperty(x->display, x->window, XInternAtom(x->display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&fullScreen), 1);
  return true;
}

}  // namespace

// SDL never gives an id twice, so the platform's ids and the SDL ids of
// windows made again cannot be mistaken for each other.
SdlWindow* SdlBackend::Find(NativeWindowId id) {
  for (SdlWindow& window : windows_) {
    if (window.id == id || window.sdlId == id) return &window;
  }
  return nullptr;
}

// Keys and buttons end the unprotected saver wherever the focus is.
void SdlBackend::WatchInputAnywhere() {
  if (rawActivityType_ == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return;
    rawActivityType_ = type;
  }
  rawActivity_.Start(rawActivityType_);
}

NativeWindowId SdlBackend::PlatformId(std::uint32_t sdlWindowId) {
  const SdlWindow* window = Find(sdlWindowId);
  return window != nullptr ? window->id : sdlWindowId;
}

NativeWindowId SdlBackend::CreateNativeWindow(const NativeWindowDesc& desc) {
  if (DrawsForDaemon() && desc.fullscreenTopmost) return ShowInDaemonTarget();
  SDL_Window* window = nullptr;
  SdlWindow placed;  // where a popup on another monitor lies
  const std::string title = AnsiToUtf8(desc.title);
  bool locked = false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (desc.fullscreenTopmost && desc.holdsInput && driver != nullptr && SDL_strcmp(driver, "x11") == 0) {
    bool refused = false;
    window = ShowLockWindow(desc.title, &refused);
    if (refused) return 0;
    locked = window != nullptr;
  }
  if (window != nullptr) {
    // Shown, unmanaged and grabbed already.
  } else if (desc.fullscreenTopmost) {
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(title.c_str(), display_.x, display_.y, display_.w, display_.h, flags);
    if (window != nullptr) {
      if (!AskForFullScreenBeforeMapping(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      SDL_ShowWindow(window);
    }
  } else {
    const int width = SDL_max(desc.bounds.width, 1) * scale_;
    const int height = SDL_max(desc.bounds.height, 1) * scale_;
    SdlWindow* owner = desc.owner != 0 ? Find(desc.owner) : nullptr;
    // Made hidden and shown once the desktop has been told what it is: a
    // popup transient for its owner, so that the desktop sees it as the
    // owner's from the start; a decorated window with its icon, type and
    // title-bar buttons, which window managers read when they first map it.
    if (owner != nullptr) {
      const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
      if (CreatePopupOnCover(desc, placed)) {
        window = placed.window;
      } else {
        window = SDL_CreateWindow(title.c_str(), ToDesktopX(desc.bounds.x), ToDesktopY(desc.bounds.y), width, height,
                                  flags);
      }
      if (window != nullptr && placed.coverChild == 0) {
        // Over a lock no window manager can bring anything, its popups included.
        if (owner->locked) MakeUnmanaged(window);
        SDL_SetWindowModalFor(window, owner->window);
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
      }
    } else {
      window = CreateDecoratedWindow(title.c_str(), ToDesktopX(desc.bounds.x), ToDesktopY(desc.bounds.y), width,
                                     height, desc);
      if (window != nullptr) SDL_ShowWindow(window);
    }
  }
  if (window == nullptr) return 0;

  // The saver's window on X11 is drawn into a shared image of its own,
  // with the frame rate too; elsewhere that figure is drawn by a renderer.
  std::unique_ptr<X11ShmImage> shm = desc.fullscreenTopmost ? OpenShmImage(window) : nullptr;
  const bool rendererWanted = (showFps_ && desc.fullscreenTopmost) || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!shm && (rendererWanted || SDL_GetWindowSurface(window) == nullptr)) {
    // Waiting for the vertical blank costs up to a refresh per present, so
    // only the animated full-screen window does it.
    renderer = CreateRendererFor(window, desc.fullscreenTopmost && vsync_);
    if (renderer == nullptr) {
      SDL_DestroyWindow(window);
      return 0;
    }
  }
  SdlWindow record = std::move(placed);
  record.id = SDL_GetWindowID(window);
  record.sdlId = record.id;
  record.locked = locked;
  record.window = window;
  record.shm = std::move(shm);
  record.renderer = renderer;
  record.fullscreen = desc.fullscreenTopmost;
  record.left = display_.x;
  record.top = display_.y;
  const bool shownBlack = record.shm != nullptr;
  windows_.push_back(std::move(record));
  // Black until the platform's first frame, rather than whatever the
  // desktop had there.
  if (shownBlack) {
    // The shared image was sent black when it was made.
  } else if (renderer != nullptr) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  } else if (CurrentSurface(windows_.back()) != nullptr) {
    SDL_UpdateWindowSurface(window);
  }
  if (desc.fullscreenTopmost) {
    covers_.Cover(window, display_);
    SDL_RaiseWindow(window);
  }
  if (locked) GuardLock(windows_.back());
  if (desc.fullscreenTopmost && !locked) WatchInputAnywhere();
  return record.id;
}

void SdlBackend::MoveNativeWindow(NativeWindowId id, const ScreenRect& bounds) {
  SdlWindow* window = Find(id);
  if (window == nullptr || window->fullscreen) return;
  if (window->coverChild != 0) {
    MovePopupOnCover(*window, bounds);
    return;
  }
  SDL_SetWindowPosition(window->window, ToDesktopX(bounds.x), ToDesktopY(bounds.y));
  SDL_SetWindowSize(window->window, SDL_max(bounds.width, 1) * scale_, SDL_max(bounds.height, 1) * scale_);
}

void SdlBackend::SetNativeWindowTitle(NativeWindowId id, const std::string& title) {
  SdlWindow* window = Find(id);
  if (window == nullptr) return;
  SDL_SetWindowTitle(window->window, AnsiToUtf8(title).c_str());
}

void SdlBackend::DestroyNativeWindow(NativeWindowId id) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->id != id) continue;
    if (grab_.Window() == it->window) grab_.Stop();
    if (it->locked) lock_.Stop();
    if (it->fullscreen && !it->target) rawActivity_.Stop();
    if (it->fullscreen && !it->target) covers_.Uncover();
    if (!it->lost) {
      if (it->frame != nullptr) SDL_DestroyTexture(it->frame);
      if (it->renderer != nullptr) SDL_DestroyRenderer(it->renderer);
      // The daemon's window stays: the backend lets go of it at the end.
      if (it->coverChild != 0) {
        DestroyPopupOnCover(*it);
      } else if (!it->target) {
        SDL_DestroyWindow(it->window);
      }
    }
    if (it->target) target_.inUse = false;
    windows_.erase(it);
    return;
  }
}

}  // namespace platform::sdl
