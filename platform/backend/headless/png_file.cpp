// PNG output through libpng: 8-bit RGB (or RGBA), one row at a time.
#include "platform/backend/headless/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/backend/headless/replacement_file.h"

namespace platform {

namespace {

// libpng reports a failure by a long jump back into this frame, which
// therefore holds nothing that needs destroying and changes nothing that is
// read after the jump.
bool WriteImage(png_structp png, png_infop info, std::FILE* file, const std::uint32_t* pixels, int width, int height,
                int pitch, bool alpha, png_byte* row) {
  // Must precede the first libpng call that can fail: a failure further down returns here with a
  // non-zero value, and so becomes false.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    // The pitch counts pixels, not bytes, and may exceed the width; widening y first keeps the
    // product from overflowing int.
    const std::uint32_t* source = pixels + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      // Each cast keeps the low 8 bits, so 0x80FF4010 is stored as FF 40 10, plus 80 with alpha,
      // whatever the machine's byte order.
      row[x * channels + 0] = static_cast<png_byte>(source[x] >> 16);
      row[x * channels + 1] = static_cast<png_byte>(source[x] >> 8);
      row[x * channels + 2] = static_cast<png_byte>(source[x]);
      if (alpha) row[x * channels + 3] = static_cast<png_byte>(source[x] >> 24);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

bool Write(std::FILE* file, const std::uint32_t* pixels, int width, int height, int pitch, bool alpha) {
  if (file == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Owned here rather than in WriteImage, so the jump skips no destructor; a width of 3 needs 9
  // bytes, or 12 with alpha.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * (alpha ? 4 : 3));
  const bool ok = png != nullptr && info != nullptr &&
                  WriteImage(png, info, file, pixels, width, height, pitch, alpha, row.data());
  // Reached after success and failure alike; either structure may be null if its creation failed.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Catches errors the stream has already recorded; bytes still buffered can fail later, when the
  // stream is flushed or closed.
  return ok && std::ferror(file) == 0;
}

bool WriteFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch, bool alpha) {
  // Checked before the temporary file is created, so bad arguments never touch the disk.
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  ReplacementFile file(path);
  // Commit runs only after a complete write; otherwise the destructor removes the temporary and an
  // existing target keeps its contents.
  return Write(file.File(), pixels, width, height, pitch, alpha) && file.Commit();
}

}  // namespace

// The stream stays open and remains the caller's to close.
bool WritePng(std::FILE* file, const std::uint32_t* pixels, int width, int height, int pitch) {
  return Write(file, pixels, width, height, pitch, false);
}

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch) {
  return WriteFile(path, pixels, width, height, pitch, false);
}

bool WritePngWithAlpha(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch) {
  return WriteFile(path, pixels, width, height, pitch, true);
}

}  // namespace platform
