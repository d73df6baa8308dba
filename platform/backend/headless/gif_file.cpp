// The GIF encoding itself is giflib's; this file only feeds it the blocks of
// an animation in the order the format wants them: screen and colour table,
// loop extension, then a graphics control extension and an image per frame.
#include "platform/backend/headless/gif_file.h"

#include <gif_lib.h>

#include <algorithm>

namespace platform {
namespace {

constexpr int kColourResolution = 8;  // bits per primary in the colour table
constexpr int kBackgroundIndex = 0;
constexpr char kLoopApplication[] = "NETSCAPE2.0";
// Sub-block 1 of the loop extension, then the loop count 0 (for ever), low byte first.
constexpr GifByteType kLoopForever[] = {1, 0, 0};

}  // namespace

GifFile::~GifFile() {
  if (gif_ != nullptr) {
    // An abandoned file gets no trailer: the file may already be closed.
    file_ = nullptr;
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
}

int GifFile::Write(GifFileType* gif, const unsigned char* bytes, int length) {
  auto* self = static_cast<GifFile*>(gif->UserData);
  if (length <= 0) return 0;
  if (self->file_ == nullptr) return length;
  const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(length), self->file_);
  self->bytesWritten_ += written;
  return static_cast<int>(written);
}

bool GifFile::Open(std::FILE* file, int width, int height, const Palette& palette) {
  if (gif_ != nullptr || file == nullptr || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  file_ = file;
  width_ = width;
  height_ = height;
  int error = 0;
  gif_ = EGifOpen(this, &GifFile::Write, &error);
  if (gif_ == nullptr) return false;
  // The loop and delay extensions exist only from GIF89a on.
  EGifSetGifVersion(gif_, true);
  GifColorType colours[256];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i].Red = static_cast<GifByteType>(palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(palette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  // giflib keeps a copy of the colour table.
  const bool described = map != nullptr &&
                         EGifPutScreenDesc(gif_, width, height, kColourResolution, kBackgroundIndex, map) == GIF_OK;
  GifFreeMapObject(map);
  failed_ = !described || !PutLoopExtension();
  return !failed_;
}

bool GifFile::PutLoopExtension() {
  return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif_, sizeof kLoopApplication - 1, kLoopApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) == GIF_OK &&
         EGifPutExtensionTrailer(gif_) == GIF_OK;
}

bool GifFile::PutFrame(const ScreenRect& rect, const std::uint8_t* indices, int pitch, int delay) {
  if (gif_ == nullptr || failed_) return false;
  if (indices == nullptr || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.x + rect.width > width_ || rect.y + rect.height > height_ || pitch < rect.width) {
    return false;
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = std::clamp(delay, 0, kLongestDelay);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
            EGifPutImageDesc(gif_, rect.x, rect.y, rect.width, rect.height, false, nullptr) == GIF_OK;
  for (int row = 0; ok && row < rect.height; ++row) {
    // giflib takes the line as writable but only reads it.
    auto* line = const_cast<GifPixelType*>(indices + static_cast<std::size_t>(row) * pitch);
    ok = EGifPutLine(gif_, line, rect.width) == GIF_OK;
  }
  if (ok) ++framesWritten_;
  failed_ = !ok;
  return ok;
}

bool GifFile::Close() {
  if (gif_ == nullptr) return false;
  int error = 0;
  const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  return closed && !failed_ && std::ferror(file_) == 0;
}

}  // namespace platform
