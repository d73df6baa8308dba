// Presenting a frame: the platform's 0x00RRGGBB pixels go into one
// streaming texture per window (XRGB, so no conversion), which is copied to
// the window scaled by whole numbers with nearest-neighbour pixels.  The
// texture keeps the last frame, so an exposed window is shown again without
// asking the platform.
#include "platform/backend/sdl/sdl_backend_impl.h"

namespace platform::sdl {

void SdlBackend::Present(NativeWindowId id, const std::uint32_t* pixels, int width, int height, int pitch) {
  SdlWindow* window = Find(id);
  if (window == nullptr || window->lost || pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return;
  if (window->frame == nullptr || window->frameWidth != width || window->frameHeight != height) {
    if (window->frame != nullptr) SDL_DestroyTexture(window->frame);
    window->frame = SDL_CreateTexture(window->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
    if (window->frame == nullptr) return;
    SDL_SetTextureScaleMode(window->frame, SDL_ScaleModeNearest);
    window->frameWidth = width;
    window->frameHeight = height;
  }
  SDL_UpdateTexture(window->frame, nullptr, pixels, pitch * static_cast<int>(sizeof(std::uint32_t)));
  if (showFps_ && window->fullscreen) fps_.CountFrame(NowMs());
  ShowFrame(*window);
}

void SdlBackend::ShowFrame(SdlWindow& window) {
  if (window.frame == nullptr || window.lost) return;
  // A hidden or minimised window is not drawn: a renderer that waits for
  // the vertical blank may wait for ever on one.
  if ((SDL_GetWindowFlags(window.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return;
  const SDL_Rect target{0, 0, window.frameWidth * scale_, window.frameHeight * scale_};
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(window.renderer, &outputWidth, &outputHeight);
  if (target.w < outputWidth || target.h < outputHeight) SDL_RenderClear(window.renderer);
  SDL_RenderCopy(window.renderer, window.frame, nullptr, &target);
  if (showFps_ && window.fullscreen) fps_.Draw(window.renderer, outputHeight);
  SDL_RenderPresent(window.renderer);
}

}  // namespace platform::sdl
