// Helpers for the sprite loader tests: bitmap files made to order, and a
// scratch directory that is the current directory while a test runs (with
// its own profile directory), so that the file search finds only what the
// test put there.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/types.h"
#include "tests/support/temp_profile.h"

namespace sprite_test {

struct BitmapSpec {
  std::int32_t width = 4;
  std::int32_t height = 3;
  WORD bits = 8;
  DWORD headerSize = 40;  // 12 writes a core header
  bool fileHeader = true;
  DWORD gap = 0;  // bytes between the colour table and the pixels
  DWORD clrUsed = 0;
  DWORD sizeImage = 0;
  DWORD compression = BI_RGB;
  int colours = -1;      // entries written; -1: as the colour-count rule says
  long pixelBytes = -1;  // pixel bytes written; -1: every row
};

inline std::uint64_t RowBytes(std::int32_t width, WORD bits) {
  return (std::uint64_t(std::uint32_t(width) & 0xFFFF) * bits + 31) / 32 * 4;
}

// Colour i is (red 3i, green 2i, blue i); pixel byte k is (7k + 3) mod 256.
inline BYTE PixelByte(std::size_t k) { return BYTE((k * 7 + 3) & 0xFF); }

inline std::string MakeBitmap(const BitmapSpec& spec) {
  const bool core = spec.headerSize == 12;
  int colours = spec.colours;
  if (colours < 0) colours = spec.clrUsed != 0 ? int(spec.clrUsed & 0xFFFF) : (spec.bits <= 8 ? 1 << spec.bits : 0);
  const int entrySize = core ? 3 : 4;
  std::string header(spec.headerSize, '\0');
  if (core) {
    BITMAPCOREHEADER h{12, WORD(spec.width), WORD(spec.height), 1, spec.bits};
    std::memcpy(header.data(), &h, sizeof h);
  } else {
    BITMAPINFOHEADER h{spec.headerSize, spec.width, spec.height, 1, spec.bits, spec.compression,
                       spec.sizeImage, 2835, 2835, spec.clrUsed, 0};
    std::memcpy(header.data(), &h, std::min<std::size_t>(sizeof h, header.size()));
  }
  std::string table;
  for (int i = 0; i < colours; ++i) {
    const char entry[4] = {char(i), char(2 * i), char(3 * i), 0};
    table.append(entry, entrySize);
  }
  const long pixelCount = spec.pixelBytes >= 0 ? spec.pixelBytes
                                               : long(RowBytes(spec.width, spec.bits) * (std::uint32_t(spec.height) & 0xFFFF));
  std::string pixels(std::size_t(pixelCount), '\0');
  for (std::size_t k = 0; k < pixels.size(); ++k) pixels[k] = char(PixelByte(k));

  std::string body = header + table + std::string(spec.gap, '\x55') + pixels;
  if (!spec.fileHeader) return body;
  BITMAPFILEHEADER file{0x4D42, DWORD(14 + body.size()), 0, 0, DWORD(14 + header.size() + table.size() + spec.gap)};
  std::string bytes(sizeof file, '\0');
  std::memcpy(bytes.data(), &file, sizeof file);
  return bytes + body;
}

inline int OpenDescriptorCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// The current directory is a fresh scratch directory for the object's life.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/gourdlight-sprites-XXXXXX";
    directory_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(directory_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(directory_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  const std::string& Path() const { return directory_; }
  const gourdlight::testing::TempProfile& Profile() const { return profile_; }

 private:
  gourdlight::testing::TempProfile profile_;
  std::string directory_;
  std::filesystem::path previous_;
};

}  // namespace sprite_test
