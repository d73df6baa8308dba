// Nearest-neighbour enlargement of each picture into a grid of cells.
#include "tools/sprite_painter/contact_sheet.h"

#include <algorithm>
#include <cstdint>

#include "platform/backend/headless/png_file.h"

namespace painter {

// Lays the pictures out row by row in equal cells on a black sheet and writes it as a PNG. Within
// a cell the moon is drawn first, and the picture then covers it. Both scale and columns must be
// positive.
bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, const ColourTable& colours,
                       int scale, int columns) {
  // Room for 100 picture pixels and a margin of one on each side: 306 at scale 3.
  const int cell = 100 * scale + 2 * scale;
  // Rounds up, so 20 entries in 5 columns take 4 rows and 21 would take 5.
  const int rows = (int(entries.size()) + columns - 1) / columns;
  const int width = columns * cell, height = rows * cell;
  std::vector<std::uint32_t> sheet(std::size_t(width) * height, 0x000000);
  for (std::size_t n = 0; n < entries.size(); ++n) {
    const Canvas& picture = *entries[n].picture;
    if (entries[n].onMoon) {
      const double centre = cell / 2.0, radius = 47.0 * scale;
      const int cellX = int(n % columns) * cell, cellY = int(n / columns) * cell;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
          if (dx * dx + dy * dy <= radius * radius) sheet[std::size_t(cellY + y) * width + cellX + x] = 0xFFFFFF;
        }
    }
    // Small pictures (the icon) sit in the middle of their cell.
    const int originX = int(n % columns) * cell + scale + (100 - picture.width) * scale / 2;
    // At scale 3 a 32-pixel picture starts 3 + 68 * 3 / 2 = 105 pixels into its cell, and a
    // 100-pixel one starts at 3.
    const int originY = int(n / columns) * cell + scale + (100 - picture.height) * scale / 2;
    for (int y = 0; y < picture.height * scale; ++y) {
      for (int x = 0; x < picture.width * scale; ++x) {
        const BYTE index = picture.At(x / scale, y / scale);
        // Skipped pixels keep what is already there, sky or moon.
        if (index == kBackground) continue;
        const RGBQUAD& c = colours[index];
        sheet[std::size_t(originY + y) * width + originX + x] =
            (std::uint32_t(c.rgbRed) << 16) | (std::uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
      }
    }
  }
  return platform::WritePng(path, sheet.data(), width, height, width);
}

}  // namespace painter
