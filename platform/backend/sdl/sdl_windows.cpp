// Native windows.  The saver's is borderless, full-screen on display 0 and
// kept above everything; a popup that does not fit inside its owner's window
// is borderless at its place, transient for its owner's window so that the
// desktop keeps it above that; every other is an ordinary decorated window
// whose content area is the platform's window rectangle, scaled to the desktop.
// Each window has its own renderer: the accelerated one where there is a
// graphics card behind it, else SDL's software renderer.  OpenGL drawn by
// the processor (Mesa's llvmpipe on a virtual X server) counts as none: it
// costs four times what the software renderer does for the same frame.
#include <cstring>

#include "platform/backend/sdl/sdl_ansi_text.h"
#include "platform/backend/sdl/sdl_backend_impl.h"

namespace platform::sdl {
namespace {

bool IsOpenGlOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

// The renderer for a new window.  A renderer the user named in
// SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* CreateRendererFor(SDL_Window* window, bool vsync) {
  Uint32 accelerated = SDL_RENDERER_ACCELERATED;
  if (vsync) accelerated |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated);
  const bool chosenByUser = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (renderer != nullptr && !chosenByUser && IsOpenGlOnTheProcessor(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

}  // namespace

SdlWindow* SdlBackend::Find(NativeWindowId id) {
  for (SdlWindow& window : windows_) {
    if (window.id == id) return &window;
  }
  return nullptr;
}

NativeWindowId SdlBackend::CreateNativeWindow(const NativeWindowDesc& desc) {
  if (DrawsForDaemon() && desc.fullscreenTopmost) return ShowInDaemonTarget();
  SDL_Window* window = nullptr;
  const std::string title = AnsiToUtf8(desc.title);
  if (desc.fullscreenTopmost) {
    const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR;
    window = SDL_CreateWindow(title.c_str(), display_.x, display_.y, display_.w, display_.h, flags);
  } else {
    const int width = SDL_max(desc.bounds.width, 1) * scale_;
    const int height = SDL_max(desc.bounds.height, 1) * scale_;
    SdlWindow* owner = desc.owner != 0 ? Find(desc.owner) : nullptr;
    // A popup is made hidden and shown once it is transient for its owner,
    // so that the desktop sees it as the owner's from the start.
    const Uint32 flags = owner != nullptr ? SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN : 0;
    window = SDL_CreateWindow(title.c_str(), ToDesktopX(desc.bounds.x), ToDesktopY(desc.bounds.y), width, height, flags);
    if (window != nullptr && owner != nullptr) {
      SDL_SetWindowModalFor(window, owner->window);
      SDL_ShowWindow(window);
      SDL_RaiseWindow(window);
    }
  }
  if (window == nullptr) return 0;

  // Waiting for the vertical blank costs up to a refresh per present, so
  // only the animated full-screen window does it.
  SDL_Renderer* renderer = CreateRendererFor(window, desc.fullscreenTopmost && vsync_);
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
    if (!it->lost) {
      if (it->frame != nullptr) SDL_DestroyTexture(it->frame);
      SDL_DestroyRenderer(it->renderer);
      // The daemon's window stays: the backend lets go of it at the end.
      if (!it->target) SDL_DestroyWindow(it->window);
    }
    if (it->target) target_.inUse = false;
    windows_.erase(it);
    return;
  }
}

}  // namespace platform::sdl
