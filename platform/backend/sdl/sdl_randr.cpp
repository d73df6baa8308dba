// libXrandr stays loaded for the run once opened, as SDL keeps it.
#include "platform/backend/sdl/sdl_randr.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

using GetMonitors = XRRMonitorInfo* (*)(Display*, Window, Bool, int*);
using FreeMonitors = void (*)(XRRMonitorInfo*);

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

// RandR's two calls, looked up once.  Null without RandR.
struct RandR {
  GetMonitors getMonitors = nullptr;
  FreeMonitors freeMonitors = nullptr;
};

const RandR& LoadRandR() {
  static const RandR randr = [] {
    RandR found;
    void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return found;
    found.getMonitors = reinterpret_cast<GetMonitors>(dlsym(library, "XRRGetMonitors"));
    found.freeMonitors = reinterpret_cast<FreeMonitors>(dlsym(library, "XRRFreeMonitors"));
    if (found.getMonitors == nullptr || found.freeMonitors == nullptr) found = RandR{};
    return found;
  }();
  return randr;
}

std::vector<SDL_Rect> MonitorsOf(Display* x, Window root) {
  std::vector<SDL_Rect> result;
  ReadMonitors(x, root, result);
  return result;
}

}  // namespace

void ReadMonitors(void* display, unsigned long root, std::vector<SDL_Rect>& result) {
  result.clear();
  const RandR& randr = LoadRandR();
  if (randr.getMonitors == nullptr) return;
  int count = 0;
  XRRMonitorInfo* monitors = randr.getMonitors(static_cast<Display*>(display), root, True, &count);
  for (int i = 0; i < count; ++i) {
    const SDL_Rect bounds{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
    if (monitors[i].primary) {
      result.insert(result.begin(), bounds);
    } else {
      result.push_back(bounds);
    }
  }
  if (monitors != nullptr) randr.freeMonitors(monitors);
}

SDL_Rect PrimaryMonitorIn(const SDL_Rect& display) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return display;
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return display;
  SDL_Rect chosen = display;
  for (const SDL_Rect& monitor : MonitorsOf(x, DefaultRootWindow(x))) {
    if (!Inside(monitor, display)) continue;
    chosen = monitor;
    break;
  }
  XCloseDisplay(x);
  return chosen;
}

SDL_Rect MonitorAt(SDL_Window* window, int x, int y, const SDL_Rect& fallback) {
  const std::optional<X11Handles> handles = X11HandlesOf(window);
  XWindowAttributes own;
  if (!handles || XGetWindowAttributes(handles->display, handles->window, &own) == 0) return fallback;
  const SDL_Point point{x, y};
  for (const SDL_Rect& monitor : MonitorsOf(handles->display, own.root)) {
    if (SDL_PointInRect(&point, &monitor)) return monitor;
  }
  return fallback;
}

}  // namespace platform::sdl
