// Presenting into the saver's shared image on X11 (-root, --window-id and
// the saver's own full-screen window): the changed boxes of the frame are
// written into the image the X server reads, each platform pixel as scale x
// scale window pixels, and only those boxes are sent.  The frame sits at the
// window's corner; what it does not cover stays black.  --fps is drawn into
// the image after the frame, so the platform's pixels never hold it.
#include <algorithm>
#include <cstring>

#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

// Copies `box` of the frame into the image at `scale`.
void CopyInto(X11ShmImage& image, const std::uint32_t* pixels, int framePitch, const ScreenRect& box, int scale) {
  const std::uint32_t* source = pixels + static_cast<std::ptrdiff_t>(box.y) * framePitch + box.x;
  std::uint32_t* target =
      image.Pixels() + static_cast<std::ptrdiff_t>(box.y) * scale * image.Pitch() + static_cast<std::ptrdiff_t>(box.x) * scale;
  const std::size_t rowBytes = static_cast<std::size_t>(box.width) * scale * sizeof(std::uint32_t);
  for (int row = 0; row < box.height; ++row) {
    const std::uint32_t* from = source + static_cast<std::ptrdiff_t>(row) * framePitch;
    std::uint32_t* first = target + static_cast<std::ptrdiff_t>(row) * scale * image.Pitch();
    if (scale == 1) {
      std::memcpy(first, from, rowBytes);
      continue;
    }
    for (int x = 0; x < box.width; ++x) std::fill_n(first + static_cast<std::ptrdiff_t>(x) * scale, scale, from[x]);
    for (int copy = 1; copy < scale; ++copy) std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * image.Pitch(), first, rowBytes);
  }
}

void Blacken(X11ShmImage& image) {
  for (int y = 0; y < image.Height(); ++y) {
    std::fill_n(image.Pixels() + static_cast<std::ptrdiff_t>(y) * image.Pitch(), image.Width(), 0u);
  }
}

bool IsShowing(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

}  // namespace

std::unique_ptr<X11ShmImage> SdlBackend::OpenShmImage(SDL_Window* window) {
  // A renderer the user named is a renderer asked for.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return nullptr;
  const std::optional<X11Handles> x = X11HandlesOf(window);
  if (!x) return nullptr;
  // The window's mapping, on SDL's connection, goes to the server before
  // anything is drawn on ours.
  XFlush(x->display);
  std::unique_ptr<X11ShmImage> image = X11ShmImage::Open(x->display, x->window);
  if (!image) return nullptr;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  image->Fit(width, height);
  const ScreenRect all{0, 0, image->Width(), image->Height()};
  image->Send(&all, 1);
  return image;
}

void SdlBackend::PresentToShm(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count, bool whole) {
  X11ShmImage& image = *window.shm;
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window.window, &windowWidth, &windowHeight);
  // Nothing is written while the server may still be reading the last frame.
  image.WaitUntilRead();
  bool everything = image.Fit(windowWidth, windowHeight);
  if (image.Pixels() == nullptr) return;
  if (!everything && (frame.width != window.frameWidth || frame.height != window.frameHeight)) {
    // What a larger frame left at the edges goes.
    Blacken(image);
    everything = true;
  }
  const ScreenRect all{0, 0, frame.width, frame.height};
  if (whole || everything) {
    boxes = &all;
    count = 1;
  }
  const int shownWidth = std::min(frame.width, image.Width() / scale_);
  const int shownHeight = std::min(frame.height, image.Height() / scale_);
  window.sent.clear();
  for (int i = 0; i < count; ++i) {
    const ScreenRect box = ClippedToFrame(boxes[i], shownWidth, shownHeight);
    if (box.width <= 0) continue;
    CopyInto(image, frame.pixels, frame.pitch, box, scale_);
    window.sent.push_back(ScreenRect{box.x * scale_, box.y * scale_, box.width * scale_, box.height * scale_});
  }
  if (showFps_) {
    const ScreenRect strip = fps_.DrawInto(image.Pixels(), image.Pitch(), image.Width(), image.Height());
    if (strip.width > 0) window.sent.push_back(strip);
  }
  window.frameWidth = frame.width;
  window.frameHeight = frame.height;
  // A hidden or minimised window is not sent anything: it is sent whole
  // when it is exposed again.
  if (!IsShowing(window.window)) return;
  if (everything) {
    const ScreenRect image{0, 0, windowWidth, windowHeight};
    window.shm->Send(&image, 1);
  } else {
    image.Send(window.sent.data(), static_cast<int>(window.sent.size()));
  }
}

}  // namespace platform::sdl
