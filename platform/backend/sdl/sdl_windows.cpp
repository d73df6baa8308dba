// Native windows.  The saver's is borderless, full-screen on display 0 and
// kept above everything; every other is an ordinary decorated window whose
// content area is the platform's window rectangle, scaled to the desktop.
// Each window has its own renderer: the accelerated one where there is one,
// else SDL's software renderer (which is what a virtual X server offers).
#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_backend_impl.h"

namespace platform::sdl {

SdlWindow* SdlBackend::Find(NativeWindowId id) {
  for (SdlWindow& window : windows_) {
    if (window.id == id) return &window;
  }
  return nullptr;
}

NativeWindowId SdlBackend::CreateNativeWindow(const NativeWindowDesc& desc) {
  SDL_Window* window = nullptr;
  const std::string title = AnsiToUtf8(desc.title);
  if (desc.fullscreenTopmost) {
    const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR;
    window = SDL_CreateWindow(title.c_str(), display_.x, display_.y, display_.w, display_.h, flags);
  } else {
    const int width = SDL_max(desc.bounds.width, 1) * scale_;
    const int height = SDL_max(desc.bounds.height, 1) * scale_;
    window = SDL_CreateWindow(title.c_str(), ToDesktopX(desc.bounds.x), ToDesktopY(desc.bounds.y), width, height, 0);
  }
  if (window == nullptr) return 0;

  Uint32 accelerated = SDL_RENDERER_ACCELERATED;
  // Waiting for the vertical blank costs up to a refresh per present, so
  // only the animated full-screen window does it.
  if (desc.fullscreenTopmost && vsync_) accelerated |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    return 0;
  }
  SdlWindow record;
  record.id = SDL_GetWindowID(window);
  record.window = window;
  record.renderer = renderer;
  record.fullscreen = desc.fullscreenTopmost;
  windows_.push_back(record);
  // Black until the platform's first frame, rather than whatever the
  // desktop had there.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (desc.fullscreenTopmost) SDL_RaiseWindow(window);
  return record.id;
}

void SdlBackend::MoveNativeWindow(NativeWindowId id, const ScreenRect& bounds) {
  SdlWindow* window = Find(id);
  if (window == nullptr || window->fullscreen) return;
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
    if (it->frame != nullptr) SDL_DestroyTexture(it->frame);
    SDL_DestroyRenderer(it->renderer);
    SDL_DestroyWindow(it->window);
    windows_.erase(it);
    return;
  }
}

}  // namespace platform::sdl
