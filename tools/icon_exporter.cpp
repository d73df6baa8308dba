// Makes the desktop's icon files from the program's icon 100: the 32 x 32
// 8-bit bitmap in resources/, palette index 255 transparent, scaled to the
// size asked for with every output pixel taken from the nearest source pixel
// (no blur), written as a PNG with an alpha channel.
//
//   icon_exporter resources/icon100.bmp 48 gourdlight-48.png
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend/headless/png_file.h"

namespace {

// Turns one bitmap into one square PNG in three steps: the whole file is read and checked, its
// palette indices are resolved to 32-bit colours with alpha, and those pixels are sampled at the
// requested size. The reader hands back pixels in top-down order whatever the file's order, so the
// scaling needs no knowledge of the bitmap format. Wrong arguments end with status 2, and a file
// that cannot be read or written with status 1.
constexpr std::uint8_t kTransparentIndex = 255;
constexpr int kLargestSize = 1024;

// Goes from the highest byte down, so the bytes 34 12 give 0x1234. It does no range check: the
// caller must know that at + count lies within the data.
std::uint32_t ReadLittle(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
};

// An uncompressed 8-bit .bmp with its file header, bottom-up or top-down.
bool ReadIcon(const std::string& path, Icon& icon, std::string& why) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The minimum is both headers plus a full palette, so the fixed header offsets read below are in
  // range. A file that could not be opened yields no bytes and is turned away here too.
  if (bytes.size() < 54 + 1024 || bytes[0] != 'B' || bytes[1] != 'M') {
    why = "not a bitmap file";
    return false;
  }
  const std::uint32_t offset = ReadLittle(bytes, 10, 4);
  const std::uint32_t headerSize = ReadLittle(bytes, 14, 4);
  const auto width = static_cast<std::int32_t>(ReadLittle(bytes, 18, 4));
  const auto height = static_cast<std::int32_t>(ReadLittle(bytes, 22, 4));
  const std::uint32_t bits = ReadLittle(bytes, 28, 2);
  const std::uint32_t compression = ReadLittle(bytes, 30, 4);
  const int rows = height < 0 ? -height : height;
  if (headerSize < 40 || bits != 8 || compression != 0 || width <= 0 || width > kLargestSize || rows == 0 ||
      rows > kLargestSize) {
    why = "not an uncompressed 8-bit bitmap";
    return false;
  }
  // Rows in the file are padded to a multiple of four bytes: a width of 30 gives 33 / 4 * 4 = 32.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  // The palette follows the 14-byte file header and the info header, whose length comes from the
  // file and may exceed 40.
  const std::size_t palette = 14 + headerSize;
  // Asking for all 256 palette entries lets any index byte be looked up later without another
  // check.
  if (palette + 1024 > bytes.size() || offset + stride * static_cast<std::size_t>(rows) > bytes.size()) {
    why = "the bitmap is cut short";
    return false;
  }
  icon.width = width;
  icon.height = rows;
  icon.pixels.resize(static_cast<std::size_t>(width) * rows);
  for (int y = 0; y < rows; ++y) {
    // A positive height means the bottom row is stored first: with 32 rows, output row 0 comes
    // from stored row 31.
    const int sourceRow = height > 0 ? rows - 1 - y : y;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t index = bytes[offset + static_cast<std::size_t>(sourceRow) * stride + x];
      const std::size_t entry = palette + static_cast<std::size_t>(index) * 4;  // blue, green, red, unused
      const std::uint32_t rgb = (static_cast<std::uint32_t>(bytes[entry + 2]) << 16) |
                                (static_cast<std::uint32_t>(bytes[entry + 1]) << 8) | bytes[entry];
      // Transparent pixels become 0 altogether, so the key colour's red, green and blue do not
      // reach the output.
      icon.pixels[static_cast<std::size_t>(y) * width + x] = index == kTransparentIndex ? 0 : (0xFF000000u | rgb);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_exporter ICON.bmp SIZE OUT.png\n");
    return 2;
  }
  // Text that is not a number gives 0 here, which the range check then refuses.
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > kLargestSize) {
    std::fprintf(stderr, "icon_exporter: the size must be 1 to %d, not %s\n", kLargestSize, argv[2]);
    return 2;
  }
  Icon icon;
  std::string why;
  if (!ReadIcon(argv[1], icon, why)) {
    std::fprintf(stderr, "icon_exporter: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Multiplying before dividing keeps the fraction until the end. From 32 to 48 pixels, x = 47
      // gives 1504 / 48 = 31, the last source column, so the index stays inside the icon.
      const int sourceX = x * icon.width / size;
      const int sourceY = y * icon.height / size;
      scaled[static_cast<std::size_t>(y) * size + x] = icon.pixels[static_cast<std::size_t>(sourceY) * icon.width + sourceX];
    }
  }
  if (!platform::WritePngWithAlpha(argv[3], scaled.data(), size, size, size)) {
    std::fprintf(stderr, "icon_exporter: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
