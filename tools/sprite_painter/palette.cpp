// Builds the shared sprite colour table from a few key colours per range.
#include "tools/sprite_painter/palette.h"

#include <cmath>

namespace painter {
namespace {

struct Key {
  int index;
  int r, g, b;
};

// Fills entries from one key colour to the next, linearly in each channel.
void FillThrough(ColourTable& table, const Key* keys, int count) {
  for (int k = 0; k + 1 < count; ++k) {
    const Key& a = keys[k];
    const Key& b = keys[k + 1];
    for (int i = a.index; i <= b.index; ++i) {
      const double t = b.index == a.index ? 0.0 : double(i - a.index) / double(b.index - a.index);
      table[i].rgbRed = BYTE(std::lround(a.r + (b.r - a.r) * t));
      table[i].rgbGreen = BYTE(std::lround(a.g + (b.g - a.g) * t));
      table[i].rgbBlue = BYTE(std::lround(a.b + (b.b - a.b) * t));
      table[i].rgbReserved = 0;
    }
  }
}

}  // namespace

ColourTable BuildColourTable() {
  ColourTable table{};
  table[0] = RGBQUAD{0, 0, 0, 0};

  const Key darkBrowns[] = {{1, 16, 8, 3}, {21, 108, 54, 18}};
  FillThrough(table, darkBrowns, 2);
  const Key browns[] = {{22, 58, 30, 10}, {31, 112, 64, 24}, {40, 170, 112, 52}};
  FillThrough(table, browns, 3);
  const Key olives[] = {{41, 40, 46, 12}, {50, 92, 100, 30}, {60, 158, 162, 66}};
  FillThrough(table, olives, 3);
  const Key oranges[] = {{61, 84, 28, 4}, {72, 150, 54, 2}, {86, 218, 102, 6}, {99, 252, 156, 40}};
  FillThrough(table, oranges, 4);
  const Key glow[] = {{100, 255, 170, 42}, {105, 255, 206, 78}, {110, 255, 240, 150}};
  FillThrough(table, glow, 3);
  table[111] = RGBQUAD{0, 115, 231, 0};

  // 112-250: a regular spread over six reds, six greens and four blues.
  for (int i = 112; i <= 250; ++i) {
    const int k = i - 112;
    table[i] = RGBQUAD{BYTE((k / 36) * 85), BYTE(((k / 6) % 6) * 51), BYTE((k % 6) * 51), 0};
  }

  table[251] = RGBQUAD{63, 63, 63, 0};
  table[252] = RGBQUAD{107, 107, 107, 0};
  table[253] = RGBQUAD{149, 149, 149, 0};
  table[254] = RGBQUAD{195, 195, 195, 0};
  table[255] = RGBQUAD{255, 255, 255, 0};
  return table;
}

}  // namespace painter
