// Frames are held back one screen: only the next screen tells whether the
// held frame's delay grows or the frame is done.
#include "platform/backend/headless/gif_animation.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Compares each incoming screen with shown_, cuts out the changed rectangle, turns it into palette
// indices and passes it to file_ as a frame one step late. Open must succeed before AddScreen,
// which either stretches held_ or writes it through WriteHeld and puts the new rectangle in its
// place with Hold. Hold also copies the rectangle into shown_, so the next comparison is against
// what the frames leave on the screen. Close writes the last held frame before it ends the file.
bool GifAnimation::Open(std::FILE* file, int width, int height, const GifFile::Palette& palette,
                        Options options) {
  if (open_ || !file_.Open(file, width, height, palette)) return false;
  options_ = options;
  lookup_ = PaletteLookup(palette);
  width_ = width;
  height_ = height;
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  open_ = true;
  return true;
}

bool GifAnimation::AddScreen(const std::uint32_t* pixels, std::uint64_t durationMs) {
  if (!open_ || pixels == nullptr) return false;
  const std::uint64_t startMs = elapsedMs_;
  const std::uint64_t endMs = elapsedMs_ + durationMs;
  elapsedMs_ = endMs;
  ScreenRect area{0, 0, width_, height_};
  if (holding_ && !options_.storeWholeFrames && !ChangedArea(pixels, area)) {
    // Tested on the stretched span before endMs is taken over: PutFrame clamps a longer delay, and
    // the time cut off would be lost.
    if (Delay(held_.startMs, endMs) <= GifFile::kLongestDelay) {
      held_.endMs = endMs;
      return true;
    }
    area = ScreenRect{0, 0, 1, 1};
  }
  if (holding_ && !WriteHeld()) return false;
  Hold(pixels, area, startMs, endMs);
  return true;
}

bool GifAnimation::Close() {
  if (!open_) return false;
  open_ = false;
  const bool written = !holding_ || WriteHeld();
  // file_.Close() stands first so that it runs even when the held frame could not be written.
  return file_.Close() && written;
}

// The bounding box of the pixels that differ from what is shown; false when
// none does.
bool GifAnimation::ChangedArea(const std::uint32_t* pixels, ScreenRect& area) const {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  auto row = [&](const std::uint32_t* base, int y) { return base + static_cast<std::size_t>(y) * width_; };
  auto rowDiffers = [&](int y) { return std::memcmp(row(pixels, y), row(shown_.data(), y), rowBytes) != 0; };
  int top = 0;
  while (top < height_ && !rowDiffers(top)) ++top;
  if (top == height_) return false;
  // Row top is known to differ, so the upward search ends there at the latest and needs no bounds
  // check.
  int bottom = height_ - 1;
  while (!rowDiffers(bottom)) --bottom;
  int left = width_;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint32_t* now = row(pixels, y);
    const std::uint32_t* before = row(shown_.data(), y);
    // Only columns that could widen the box are searched: after changes at x 5 to 9, the next row
    // is read below 5 and above 9.
    for (int x = 0; x < left; ++x) {
      if (now[x] != before[x]) {
        left = x;
        break;
      }
    }
    for (int x = width_ - 1; x > right; --x) {
      if (now[x] != before[x]) {
        right = x;
        break;
      }
    }
  }
  area = ScreenRect{left, top, right - left + 1, bottom - top + 1};
  return true;
}

void GifAnimation::Hold(const std::uint32_t* pixels, const ScreenRect& rect, std::uint64_t startMs,
                        std::uint64_t endMs) {
  held_.rect = rect;
  held_.startMs = startMs;
  held_.endMs = endMs;
  held_.indices.resize(static_cast<std::size_t>(rect.width) * rect.height);
  for (int y = 0; y < rect.height; ++y) {
    const std::size_t from = static_cast<std::size_t>(rect.y + y) * width_ + rect.x;
    std::uint8_t* out = held_.indices.data() + static_cast<std::size_t>(y) * rect.width;
    for (int x = 0; x < rect.width; ++x) out[x] = lookup_.IndexOf(pixels[from + x]);
    std::copy_n(pixels + from, rect.width, shown_.begin() + static_cast<std::ptrdiff_t>(from));
  }
  holding_ = true;
}

bool GifAnimation::WriteHeld() {
  holding_ = false;
  // Both ends are rounded down before subtracting: spans of 0-16, 16-33 and 33-50 ms give 1, 2 and
  // 2, together the 5 hundredths of 50 ms.
  return file_.PutFrame(held_.rect, held_.indices.data(), held_.rect.width, Delay(held_.startMs, held_.endMs));
}

}  // namespace platform
