// The window a saver daemon draws its programs into: an existing X window
// (its full-screen window or its preview), the root window, or a resizable
// desktop window of our own.  A foreign window is adopted with
// SDL_CreateWindowFrom, which neither moves, resizes nor reparents it and
// selects no input on it; we then ask the X server, on SDL's own connection,
// for the window's structure events only, so that SDL follows its size and
// we see it being destroyed.  Such a window is drawn into a shared image of
// ours (x11_shm_present.cpp), or where the display gives none with SDL's
// software renderer: an OpenGL context would need a visual the window may
// not have.
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_renderer_choice.h"
#include "platform/backend/sdl/sdl_window_loss.h"
#include "platform/backend/sdl/sdl_signals.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

constexpr const char* kOwnWindowTitle = "Gourdlight";
constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 600;

std::string Hex(unsigned long xid) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", xid);
  return text;
}

bool CheckWindow(Display* display, unsigned long xid, XWindowAttributes& attributes) {
  // A bad id is a protocol error, which the backend's error handler ignores;
  // the request then reports failure.
  return XGetWindowAttributes(display, xid, &attributes) != 0 && attributes.width > 0 && attributes.height > 0;
}

bool AdoptWindow(unsigned long xid, DaemonTarget& target, SDL_Rect& size, std::string* error) {
  Display* checker = XOpenDisplay(nullptr);
  if (checker == nullptr) {
    if (error != nullptr) *error = "cannot open the X display to find the window";
    return false;
  }
  if (xid == 0) xid = DefaultRootWindow(checker);
  XWindowAttributes attributes;
  const bool exists = CheckWindow(checker, xid, attributes);
  XCloseDisplay(checker);
  if (!exists) {
    if (error != nullptr) *error = "no window " + Hex(xid) + " on this display";
    return false;
  }
  SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(xid)));
  const std::optional<X11Handles> handles = X11HandlesOf(window);
  Display* display = handles ? handles->display : nullptr;
  if (display == nullptr || !CheckWindow(display, xid, attributes)) {
    if (window != nullptr) SDL_DestroyWindow(window);
    if (error != nullptr) *error = "cannot draw into window " + Hex(xid);
    return false;
  }
  // Added to what SDL's connection already asks of that window (the root
  // window's property changes, for one).
  XSelectInput(display, xid, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  XFlush(display);
  target.window = window;
  target.xid = xid;
  size = SDL_Rect{0, 0, attributes.width, attributes.height};
  return true;
}

bool CreateOwnWindow(SDL_Rect display0, DaemonTarget& target, SDL_Rect& size, std::string* error) {
  const int width = SDL_min(kOwnWindowWidth, display0.w * 4 / 5);
  const int height = SDL_min(kOwnWindowHeight, display0.h * 4 / 5);
  SDL_Window* window = SDL_CreateWindow(kOwnWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        SDL_max(width, 1), SDL_max(height, 1), SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    return false;
  }
  target.window = window;
  SDL_GetWindowSize(window, &size.w, &size.h);
  size.x = 0;
  size.y = 0;
  return true;
}

}  // namespace

bool OpenDaemonTarget(const SdlBackendOptions& options, SDL_Rect display0, DaemonTarget& target, SDL_Rect& size,
                      std::string* error) {
  target = DaemonTarget{};
  target.kind = options.target;
  switch (options.target) {
    case SdlTarget::Desktop:
      size = display0;
      return true;
    case SdlTarget::ForeignWindow:
      if (options.windowId == 0) {
        if (error != nullptr) *error = "no window id given";
        return false;
      }
      return AdoptWindow(options.windowId, target, size, error);
    case SdlTarget::RootWindow:
      return AdoptWindow(0, target, size, error);
    case SdlTarget::OwnWindow:
      return CreateOwnWindow(display0, target, size, error);
  }
  return false;
}

// The platform's full-screen window, shown in the daemon's window.  There is
// one such window; a second full-screen window has nowhere to go.
NativeWindowId SdlBackend::ShowInDaemonTarget() {
  if (target_.inUse || target_.window == nullptr) return 0;
  SdlWindow record;
  record.id = SDL_GetWindowID(target_.window);
  record.window = target_.window;
  record.fullscreen = true;
  record.target = true;
  // Shown black at once either way.
  record.shm = OpenShmImage(target_.window);
  if (!record.shm) {
    SDL_Renderer* renderer = CreateRendererFor(target_.window, false);
    if (renderer == nullptr) return 0;
    record.renderer = renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  const NativeWindowId id = record.id;
  windows_.push_back(std::move(record));
  target_.inUse = true;
  return id;
}

// The platform's screen is the window: it takes the new size and the
// platform is told, so the saver's window follows.
void SdlBackend::OnTargetResized(int width, int height) {
  if (width <= 0 || height <= 0 || (width == display_.w && height == display_.h)) return;
  display_.w = width;
  display_.h = height;
  PushScreenResized();
}

bool SdlBackend::IsTargetDestroyed(const SDL_SysWMEvent& raw) const {
  return target_.xid != 0 && DestroyedXWindow(raw) == target_.xid;
}

// Nothing to draw into any more: the program ends, as when the display
// goes, but without a word.  A daemon destroys the window it lent on
// purpose (its settings program at every restart of a preview), so that is
// an ordinary end, not an error to report.
void SdlBackend::OnTargetDestroyed() {
  target_.xid = 0;
  InputEvent end;
  end.kind = InputEvent::Kind::Terminate;
  end.exitCode = kExitDisplayLost;
  pending_.Push(end);
}

}  // namespace platform::sdl
