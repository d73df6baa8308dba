// Counts the frames the program sends to the screen, from outside: loaded
// with LD_PRELOAD, it passes SDL's window-surface updates and renderer
// presents, and the shared-image boxes the saver's window is sent, on and, when the process ends, writes how many there were and
// over how long to $GOURDLIGHT_PRESENT_COUNT (a file), for bench/startup.sh.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

unsigned long presents = 0;
unsigned long boxes = 0;
Clock::time_point first;
Clock::time_point last;

unsigned long unfinishedBoxes = 0;  // shared-image boxes of a frame not yet complete

void Count(int boxCount) {
  last = Clock::now();
  if (presents++ == 0) first = last;
  boxes += static_cast<unsigned long>(boxCount);
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Report {
  ~Report() {
    // Only the process that drew writes (the probe that started it is
    // preloaded too).
    const char* path = std::getenv("GOURDLIGHT_PRESENT_COUNT");
    if (path == nullptr || presents == 0) return;
    if (std::FILE* file = std::fopen(path, "w")) {
      const double seconds = presents > 1 ? std::chrono::duration<double>(last - first).count() : 0;
      std::fprintf(file, "presents=%lu boxes=%lu seconds=%.3f\n", presents, boxes, seconds);
      std::fclose(file);
    }
  }
} report;

}  // namespace

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  Count(count);
  return next(window, rects, count);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  Count(1);
  return next(window);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  Count(1);
  next(renderer);
}

// A frame sent through the shared image is its boxes, the last of which
// (and only that one) asks for the completion event.
extern "C" Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX, int sourceY,
                             int x, int y, unsigned width, unsigned height, Bool sendEvent) {
  static auto next = Next<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool)>(
      "XShmPutImage");
  ++unfinishedBoxes;
  if (sendEvent) {
    Count(static_cast<int>(unfinishedBoxes));
    unfinishedBoxes = 0;
  }
  return next(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
}
