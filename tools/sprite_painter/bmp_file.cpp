// .bmp output for the sprite painter.
#include "tools/sprite_painter/bmp_file.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace painter {

// Builds the complete file in memory and writes it in one go. The pixel offset is worked out
// first, because the file size, the buffer and the place of each row depend on it.
bool WriteBmp(const std::string& path, const Canvas& canvas, const ColourTable& colours) {
  // Each row takes a multiple of four bytes, as the format requires: a width of 30 becomes 32,
  // while 100 stays 100.
  const int stride = (canvas.width + 3) & ~3;
  const DWORD pixelBytes = DWORD(stride) * DWORD(canvas.height);
  const DWORD offBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

  BITMAPFILEHEADER file{};
  // Stored low byte first, this is the signature BM.
  file.bfType = 0x4D42;
  file.bfSize = offBits + pixelBytes;
  file.bfOffBits = offBits;

  BITMAPINFOHEADER info{};
  info.biSize = sizeof(BITMAPINFOHEADER);
  info.biWidth = canvas.width;
  info.biHeight = canvas.height;
  info.biPlanes = 1;
  info.biBitCount = 8;
  info.biCompression = BI_RGB;
  info.biSizeImage = 0;
  info.biXPelsPerMeter = 14173;
  info.biYPelsPerMeter = 14173;
  info.biClrUsed = 256;
  info.biClrImportant = 256;

  // The zero fill also supplies the padding, since only canvas.width bytes are copied into each
  // row.
  std::vector<char> bytes(offBits + pixelBytes, 0);
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
  std::memcpy(bytes.data() + sizeof file + sizeof info, colours.data(), 256 * sizeof(RGBQUAD));
  for (int row = 0; row < canvas.height; ++row) {
    // The first row in the file is the bottom row of the picture.
    const BYTE* source = canvas.pixels.data() + std::size_t(canvas.height - 1 - row) * canvas.width;
    std::memcpy(bytes.data() + offBits + std::size_t(row) * stride, source, canvas.width);
  }

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace painter
