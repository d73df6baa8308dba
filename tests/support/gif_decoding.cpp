// DGifSlurp reads the whole file; the loop extension is found among the
// extension blocks giflib hangs on the first image.
#include "tests/support/gif_decoding.h"

#include <gif_lib.h>

namespace gourdlight::testing {
namespace {

// DecodeGif has giflib read the file, then copies the screen size, colours and frames into a
// DecodedGif that stays valid after the file is closed. While copying the first image it asks this
// function whether the extension blocks include an endless loop. TotalDelay and Composed work on
// the copy alone, the latter by replaying frames onto an empty screen.
bool IsLoopExtension(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& name = blocks[i];
    const ExtensionBlock& data = blocks[i + 1];
    // The length is checked before the 11 bytes are read as a name. The data must be 1 followed by
    // a two-byte repeat count of 0, meaning without end; a count of 5 would not match.
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(name.Bytes), 11) == "NETSCAPE2.0" &&
        data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 &&
        data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

int DecodedGif::TotalDelay() const {
  int total = 0;
  for (const GifFrame& frame : frames) total += frame.delay;
  return total;
}

std::vector<std::uint32_t> DecodedGif::Composed(std::size_t last) const {
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * height, 0xFF000000u);
  // A `last` beyond the final frame composes them all.
  for (std::size_t k = 0; k <= last && k < frames.size(); ++k) {
    const GifFrame& frame = frames[k];
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t index = frame.indices[static_cast<std::size_t>(y) * frame.width + x];
        // On a screen 100 wide, pixel (3, 1) of a frame at left 10, top 2 lands at (2 + 1) * 100 +
        // 10 + 3 = 313.
        screen[static_cast<std::size_t>(frame.top + y) * width + frame.left + x] = colours[index];
      }
    }
  }
  return screen;
}

DecodedGif DecodeGif(const std::string& path) {
  DecodedGif decoded;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return decoded;
  // On failure, or without a global colour table, `read` stays false, but the file is still closed
  // below.
  if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
    decoded.read = true;
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      decoded.colours.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
    }
    for (int k = 0; k < gif->ImageCount; ++k) {
      const SavedImage& image = gif->SavedImages[k];
      // giflib hangs the extensions before an image on that image.
      decoded.loopsForever |= k == 0 && IsLoopExtension(image.ExtensionBlocks, image.ExtensionBlockCount);
      GifFrame frame;
      frame.left = image.ImageDesc.Left;
      frame.top = image.ImageDesc.Top;
      frame.width = image.ImageDesc.Width;
      frame.height = image.ImageDesc.Height;
      GraphicsControlBlock control{};
      // A frame without a graphics control block keeps its delay of 0.
      if (DGifSavedExtensionToGCB(gif, k, &control) == GIF_OK) frame.delay = control.DelayTime;
      frame.indices.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(frame.width) * frame.height);
      decoded.frames.push_back(std::move(frame));
    }
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

}  // namespace gourdlight::testing
