// Reads an animated GIF back with giflib, for tests that check what the
// recorder wrote: the screen, the colour table, the loop extension, and each
// frame's rectangle, delay and indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gourdlight::testing {

struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;  // hundredths of a second
  std::vector<std::uint8_t> indices;
};

// A recording as giflib reads it back.
struct DecodedGif {
  bool read = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> colours;  // the global colour table, 0x00RRGGBB
  bool loopsForever = false;
  std::vector<GifFrame> frames;

  int TotalDelay() const;  // hundredths of a second
  // The screen after frames 0 to `last`, each drawn over the ones before
  // (0xFF000000 where none has drawn).
  std::vector<std::uint32_t> Composed(std::size_t last) const;
};

// `read` is false when giflib cannot read the file.
DecodedGif DecodeGif(const std::string& path);

}  // namespace gourdlight::testing
