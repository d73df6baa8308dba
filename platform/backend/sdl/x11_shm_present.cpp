// Presenting into the saver's window on X11 (-root, --window-id and the
// saver's own full-screen window) through the shared image: the changed
// boxes of the frame, each platform pixel as scale x scale window pixels,
// are written into the image and sent, and the window keeps them.  The
// frame sits at the window's corner; what it does not cover stays black.
// --fps is sent after the frame, so the platform's pixels never hold it.
// Nothing of the frame is kept here: when the window loses what it showed
// (an expose, or a present while it was hidden) the platform is asked for
// the whole frame again.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_x11_handles.h"

namespace platform::sdl {
namespace {

// The segment holds an eighth of the window's pixels: a frame's changes
// (about 89,000 platform pixels at the defaults, four times as many window
// pixels at a scale of 2) fit in one go, and a whole frame goes in eight.
constexpr int kImageRowsDivisor = 8;
constexpr int kFewestImageRows = 16;

bool IsShowing(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool FitToWindow(X11ShmImage& image, int windowWidth, int windowHeight) {
  const int rows = std::min(windowHeight, std::max(kFewestImageRows, windowHeight / kImageRowsDivisor));
  return image.Fit(windowWidth, rows);
}

// Sends `box` of the frame (frame pixels) at `scale`, in bands the segment
// holds.  A band's rows lie one after another in the segment.
void SendScaled(X11ShmImage& image, const std::uint32_t* pixels, int framePitch, const ScreenRect& box, int scale) {
  const int width = box.width * scale;
  const int bandRows = static_cast<int>(std::max<std::int64_t>(1, image.Capacity() / width / scale));
  for (int top = box.y; top < box.y + box.height; top += bandRows) {
    const int rows = std::min(bandRows, box.y + box.height - top);
    std::uint32_t* place = image.Place(box.x * scale, top * scale, width, rows * scale);
    if (place == nullptr) return;
    for (int row = 0; row < rows; ++row) {
      const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(top + row) * framePitch + box.x;
      std::uint32_t* first = place + static_cast<std::ptrdiff_t>(row) * scale * width;
      if (scale == 1) {
        std::memcpy(first, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        continue;
      }
      if (scale == 2) {
        // The automatic scale on a large screen: each pixel twice, as one
        // 8-byte store.
        for (int x = 0; x < box.width; ++x) {
          const std::uint64_t twice = from[x] * std::uint64_t{0x100000001};
          std::memcpy(first + static_cast<std::ptrdiff_t>(x) * 2, &twice, sizeof twice);
        }
      } else {
        for (int x = 0; x < box.width; ++x) std::fill_n(first + static_cast<std::ptrdiff_t>(x) * scale, scale, from[x]);
      }
      for (int copy = 1; copy < scale; ++copy) {
        std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * width, first,
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
      }
    }
  }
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
  if (width > 0 && height > 0) image->FillBlack(ScreenRect{0, 0, width, height});
  return image;
}

void SdlBackend::PresentToShm(SdlWindow& window, const Frame& frame, const ScreenRect* boxes, int count, bool whole) {
  X11ShmImage& image = *window.shm;
  // A hidden or minimised window is sent nothing: it is sent whole once
  // it shows again.
  if (!IsShowing(window.window)) {
    window.shmStale = true;
    return;
  }
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window.window, &windowWidth, &windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return;
  const bool resized = windowWidth != window.shmWidth || windowHeight != window.shmHeight;
  if (!FitToWindow(image, windowWidth, windowHeight)) return;
  if (resized || window.shmStale || frame.width != window.frameWidth || frame.height != window.frameHeight) {
    // What a larger frame (or the desktop) left at the edges goes.
    const int shownRight = std::min(windowWidth, frame.width * scale_);
    const int shownBottom = std::min(windowHeight, frame.height * scale_);
    image.FillBlack(ScreenRect{shownRight, 0, windowWidth - shownRight, windowHeight});
    image.FillBlack(ScreenRect{0, shownBottom, shownRight, windowHeight - shownBottom});
    whole = true;
  }
  const ScreenRect all{0, 0, frame.width, frame.height};
  if (whole) {
    boxes = &all;
    count = 1;
  }
  const int shownWidth = std::min(frame.width, windowWidth / scale_);
  const int shownHeight = std::min(frame.height, windowHeight / scale_);
  for (int i = 0; i < count; ++i) {
    const ScreenRect box = ClippedToFrame(boxes[i], shownWidth, shownHeight);
    if (box.width > 0) SendScaled(image, frame.pixels, frame.pitch, box, scale_);
  }
  if (showFps_) SendFps(image, windowWidth, windowHeight);
  image.Send();
  window.frameWidth = frame.width;
  window.frameHeight = frame.height;
  window.shmWidth = windowWidth;
  window.shmHeight = windowHeight;
  window.shmStale = false;
}

void SdlBackend::SendFps(X11ShmImage& image, int windowWidth, int windowHeight) {
  const ScreenRect strip = ClippedToFrame(fps_.Strip(windowHeight), windowWidth, windowHeight);
  if (strip.width <= 0 || strip.width > image.Width() ||
      static_cast<std::int64_t>(strip.width) * strip.height > image.Capacity()) {
    return;
  }
  std::uint32_t* place = image.Place(strip.x, strip.y, strip.width, strip.height);
  if (place != nullptr) fps_.DrawInto(place, strip.width, strip, windowHeight);
}

// The window lost what it showed: the platform presents it whole again.
void SdlBackend::AskForWholeFrame(SdlWindow& window) {
  window.shmStale = true;
  InputEvent exposed;
  exposed.kind = InputEvent::Kind::Exposed;
  exposed.window = window.id;
  pending_.Push(exposed);
}

}  // namespace platform::sdl
