// An animated GIF written through giflib, frame by frame: a global colour
// table of 256 entries, the extension that makes viewers loop it for ever,
// and frames that each cover a rectangle of the screen and stay in place
// under the next one.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/backend/backend.h"

struct GifFileType;

namespace platform {

class GifFile {
 public:
  using Palette = std::array<std::uint32_t, 256>;  // 0x00RRGGBB
  static constexpr int kLongestDelay = 65535;       // hundredths of a second

  GifFile() = default;
  ~GifFile();  // gives giflib's state back; a file not closed stays incomplete
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  // Writes the header, the screen of `width` x `height` pixels with `palette`
  // as its global colour table, and the endless-loop extension into `file`.
  bool Open(std::FILE* file, int width, int height, const Palette& palette);
  // One frame: the palette indices of `rect` (`pitch` bytes per row), shown
  // for `delay` hundredths of a second (0 to kLongestDelay).
  bool PutFrame(const ScreenRect& rect, const std::uint8_t* indices, int pitch, int delay);
  // Writes the trailer.  False when anything failed since Open.
  bool Close();

  std::uint64_t BytesWritten() const { return bytesWritten_; }
  int FramesWritten() const { return framesWritten_; }

 private:
  static int Write(GifFileType* gif, const unsigned char* bytes, int length);
  bool PutLoopExtension();

  GifFileType* gif_ = nullptr;
  std::FILE* file_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool failed_ = false;
  std::uint64_t bytesWritten_ = 0;
  int framesWritten_ = 0;
};

}  // namespace platform
