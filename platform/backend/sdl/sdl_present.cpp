// Presenting a frame.  The saver's window on X11 is sent its frames through
// a shared image of ours (x11_shm_present.cpp).  Where SDL gives a window
// its own surface (on X11 a shared-memory image of the window), the changed
// boxes of the platform's 0x00RRGGBB frame are copied straight into it,
// scaled by whole numbers with nearest-neighbour pixels, and only those
// boxes are sent to the window system.  Elsewhere (Wayland, a renderer named in
// SDL_RENDER_DRIVER, the frame rate shown in a corner off X11, a saver
// daemon's window without shared memory) the boxes go into a streaming
// texture, which is drawn whole.  These two keep the last frame, so an
// exposed window is shown again without asking the platform.
#include <algorithm>
#include <cstring>

#include "platform/backend/sdl/sdl_backend_impl.h"

namespace platform::sdl {
namespace {

// `box` of the frame cut to what the window can show at `scale`.
bool ClipBox(const ScreenRect& box, int frameWidth, int frameHeight, SDL_Rect& clipped) {
  const ScreenRect inside = ClippedToFrame(box, frameWidth, frameHeight);
  clipped = SDL_Rect{inside.x, inside.y, inside.width, inside.height};
  return inside.width > 0;
}

bool IsShowing(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

}  // namespace

void SdlBackend::Present(NativeWindowId id, const std::uint32_t* pixels, int width, int height, int pitch) {
  const ScreenRect whole{0, 0, width, height};
  PresentBoxes(id, pixels, width, height, pitch, &whole, 1, true);
}

void SdlBackend::PresentChanged(NativeWindowId id, const std::uint32_t* pixels, int width, int height, int pitch,
                                const ScreenRect* changed, int count) {
  PresentBoxes(id, pixels, width, height, pitch, changed, count, false);
}

void SdlBackend::PresentBoxes(NativeWindowId id, const std::uint32_t* pixels, int width, int height, int pitch,
                              const ScreenRect* boxes, int count, bool whole) {
  SdlWindow* window = Find(id);
  if (window == nullptr || window->lost || pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return;
  const Frame frame{pixels, width, height, pitch};
  if (showFps_ && window->fullscreen) fps_.CountFrame(NowMs());
  if (window->shm) {
    PresentToShm(*window, frame, boxes, count, whole);
  } else if (window->renderer != nullptr) {
    PresentToTexture(*window, frame, boxes, count, whole);
  } else {
    PresentToSurface(*window, frame, boxes, count, whole);
  }
}

// The window's surface as it is now.  A new one (the first, or one SDL made
// again after the window changed size) starts black and takes a whole
// frame.
SDL_Surface* SdlBackend::CurrentSurface(SdlWindow& window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window.window);
  if (surface == nullptr) return nullptr;
  if (surface != window.surface || surface->w != window.surfaceWidth || surface->h != window.surfaceHeight) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    window.surface = surface;
    window.surfaceWidth = surface->w;
    window.surfaceHeight = surface->h;
    window.surfaceStale = true;
  }
  return surface;
}

void SdlBackend::PresentToSurface(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count,
                                  bool whole) {
  SDL_Surface* surface = CurrentSurface(window);
  if (surface == nullptr) return;
  const ScreenRect all{0, 0, frame.width, frame.height};
  if (!window.surfaceStale && (frame.width != window.frameWidth || frame.height != window.frameHeight)) {
    // What a larger frame left at the edges goes.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    window.surfaceStale = true;
  }
  if (window.surfaceStale) whole = true;
  if (whole) {
    boxes = &all;
    count = 1;
  }
  // What of the frame fits the surface.
  const int shownWidth = std::min(frame.width, surface->w / scale_);
  const int shownHeight = std::min(frame.height, surface->h / scale_);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  window.updates.clear();
  for (int i = 0; i < count; ++i) {
    SDL_Rect box;
    if (!ClipBox(boxes[i], shownWidth, shownHeight, box)) continue;
    CopyScaled(frame, box, surface);
    window.updates.push_back(SDL_Rect{box.x * scale_, box.y * scale_, box.w * scale_, box.h * scale_});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  window.frameWidth = frame.width;
  window.frameHeight = frame.height;
  // A hidden or minimised window is not sent anything: it is shown whole
  // when it is exposed again.
  if (!IsShowing(window.window)) return;
  if (window.surfaceStale) {
    SDL_UpdateWindowSurface(window.window);
    window.surfaceStale = false;
  } else if (!window.updates.empty()) {
    SDL_UpdateWindowSurfaceRects(window.window, window.updates.data(), static_cast<int>(window.updates.size()));
  }
}

// Copies `box` of the frame into the surface, each pixel as scale x scale
// pixels of the surface's own format.
void SdlBackend::CopyScaled(const Frame& frame, const SDL_Rect& box, SDL_Surface* surface) {
  const auto* source = frame.pixels + static_cast<std::ptrdiff_t>(box.y) * frame.pitch + box.x;
  const int sourceBytes = frame.pitch * static_cast<int>(sizeof(std::uint32_t));
  auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box.y) * scale_ * surface->pitch +
                 static_cast<std::ptrdiff_t>(box.x) * scale_ * surface->format->BytesPerPixel;
  if (scale_ == 1) {
    SDL_ConvertPixels(box.w, box.h, SDL_PIXELFORMAT_RGB888, source, sourceBytes, surface->format->format, target,
                      surface->pitch);
    return;
  }
  const int bytes = surface->format->BytesPerPixel;
  scaledRow_.resize(static_cast<std::size_t>(box.w) * bytes);
  for (int row = 0; row < box.h; ++row) {
    SDL_ConvertPixels(box.w, 1, SDL_PIXELFORMAT_RGB888, source + static_cast<std::ptrdiff_t>(row) * frame.pitch,
                      sourceBytes, surface->format->format, scaledRow_.data(), box.w * bytes);
    std::uint8_t* first = target + static_cast<std::ptrdiff_t>(row) * scale_ * surface->pitch;
    if (bytes == 4) {
      auto* out = reinterpret_cast<std::uint32_t*>(first);
      const auto* in = reinterpret_cast<const std::uint32_t*>(scaledRow_.data());
      for (int x = 0; x < box.w; ++x) std::fill_n(out + static_cast<std::ptrdiff_t>(x) * scale_, scale_, in[x]);
    } else {
      for (int x = 0; x < box.w; ++x) {
        for (int copy = 0; copy < scale_; ++copy) {
          std::memcpy(first + (static_cast<std::ptrdiff_t>(x) * scale_ + copy) * bytes, scaledRow_.data() + x * bytes,
                      static_cast<std::size_t>(bytes));
        }
      }
    }
    for (int copy = 1; copy < scale_; ++copy) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * surface->pitch, first,
                  static_cast<std::size_t>(box.w) * scale_ * bytes);
    }
  }
}

void SdlBackend::PresentToTexture(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count,
                                  bool whole) {
  if (window.frame == nullptr || window.frameWidth != frame.width || window.frameHeight != frame.height) {
    if (window.frame != nullptr) SDL_DestroyTexture(window.frame);
    window.frame = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
    if (window.frame == nullptr) return;
    SDL_SetTextureScaleMode(window.frame, SDL_ScaleModeNearest);
    window.frameWidth = frame.width;
    window.frameHeight = frame.height;
    whole = true;
  }
  const ScreenRect all{0, 0, frame.width, frame.height};
  if (whole) {
    boxes = &all;
    count = 1;
  }
  const int pitchBytes = frame.pitch * static_cast<int>(sizeof(std::uint32_t));
  for (int i = 0; i < count; ++i) {
    SDL_Rect box;
    if (!ClipBox(boxes[i], frame.width, frame.height, box)) continue;
    SDL_UpdateTexture(window.frame, &box, frame.pixels + static_cast<std::ptrdiff_t>(box.y) * frame.pitch + box.x,
                      pitchBytes);
  }
  ShowFrame(window);
}

void SdlBackend::ShowFrame(SdlWindow& window) {
  if (window.lost || !IsShowing(window.window)) return;
  if (window.shm) {
    AskForWholeFrame(window);
    return;
  }
  if (window.renderer == nullptr) {
    // The surface still holds the last frame, unless SDL made it again.
    if (CurrentSurface(window) != nullptr) SDL_UpdateWindowSurface(window.window);
    return;
  }
  if (window.frame == nullptr) return;
  // A hidden or minimised window is not drawn: a renderer that waits for
  // the vertical blank may wait for ever on one.
  SDL_Rect target{0, 0, window.frameWidth * scale_, window.frameHeight * scale_};
  if (window.fullscreen && !window.target) {
    // The full-screen window may span more than the screen's monitor; the
    // rest stays black.
    target.x = display_.x - window.left;
    target.y = display_.y - window.top;
  }
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(window.renderer, &outputWidth, &outputHeight);
  if (target.x != 0 || target.y != 0 || target.w < outputWidth || target.h < outputHeight) {
    SDL_RenderClear(window.renderer);
  }
  SDL_RenderCopy(window.renderer, window.frame, nullptr, &target);
  if (showFps_ && window.fullscreen) fps_.Draw(window.renderer, outputHeight);
  SDL_RenderPresent(window.renderer);
}

}  // namespace platform::sdl
