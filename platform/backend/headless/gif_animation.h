// Turns the screens of a recording into the frames of an animated GIF.  Each
// frame stores only the smallest rectangle holding every pixel that changed
// since the screen before; a screen with no change adds no frame but
// lengthens the delay of the one before (up to the longest delay a frame can
// have, after which a frame of one unchanged pixel carries the time on).
// Delays are whole hundredths of a second, each frame's counted from the
// recording's start, so the remainders add up and the total stays right.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/backend/headless/gif_file.h"
#include "platform/backend/headless/palette_lookup.h"

namespace platform {

class GifAnimation {
 public:
  struct Options {
    // Every screen becomes a frame of the whole screen: the plain way of
    // storing an animation, kept to compare the changed rectangles with.
    bool storeWholeFrames = false;
  };

  // Starts the animation in `file`, `palette` being its colour table and the
  // colours every screen is drawn from.
  bool Open(std::FILE* file, int width, int height, const GifFile::Palette& palette, Options options);
  // The whole screen (width x height pixels of 0x00RRGGBB, no padding), shown
  // for the next `durationMs` milliseconds.
  bool AddScreen(const std::uint32_t* pixels, std::uint64_t durationMs);
  // Writes what is still held back and the end of the file.
  bool Close();

  std::uint64_t BytesWritten() const { return file_.BytesWritten(); }
  int FramesWritten() const { return file_.FramesWritten(); }

 private:
  struct HeldFrame {
    ScreenRect rect;
    std::vector<std::uint8_t> indices;  // rect.width per row
    std::uint64_t startMs = 0;
    std::uint64_t endMs = 0;
  };

  static int Delay(std::uint64_t startMs, std::uint64_t endMs) {
    return static_cast<int>(endMs / 10 - startMs / 10);
  }
  bool ChangedArea(const std::uint32_t* pixels, ScreenRect& area) const;
  void Hold(const std::uint32_t* pixels, const ScreenRect& rect, std::uint64_t startMs, std::uint64_t endMs);
  bool WriteHeld();

  GifFile file_;
  Options options_;
  PaletteLookup lookup_{GifFile::Palette{}};
  int width_ = 0;
  int height_ = 0;
  bool open_ = false;
  bool holding_ = false;
  HeldFrame held_;
  std::vector<std::uint32_t> shown_;  // the screen as the frames so far leave it
  std::uint64_t elapsedMs_ = 0;
};

}  // namespace platform
