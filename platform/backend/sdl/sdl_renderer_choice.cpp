// The renderer for a window: software on X11, accelerated elsewhere, the
// user's own choice before either.
#include "platform/backend/sdl/sdl_renderer_choice.h"

#include <cstring>

namespace platform::sdl {

SDL_Renderer* CreateRendererFor(SDL_Window* window, bool vsync) {
  const Uint32 waiting = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = nullptr;
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) renderer = SDL_CreateRenderer(window, -1, waiting);
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  if (renderer == nullptr && !x11) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | waiting);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

}  // namespace platform::sdl
