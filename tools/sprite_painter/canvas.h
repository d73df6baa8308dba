// An 8-bit picture held top-down while it is painted, with the few shape
// tests the figures are built from.  Pixel (x, y) covers [x, x+1) x [y, y+1);
// shapes are tested at pixel centres, so nothing is anti-aliased: the key
// colour around a figure must stay an exact 255.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sprite_painter/palette.h"

namespace painter {

struct Box {  // inclusive pixel bounds
  int left, top, right, bottom;
};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<BYTE> pixels;  // row 0 is the top row

  Canvas(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, kBackground) {}
  BYTE At(int x, int y) const;  // the background outside the canvas
  void Set(int x, int y, BYTE index);
  bool Opaque(int x, int y) const { return At(x, y) != kBackground; }
};

struct Point {
  double x, y;
};

// Even-odd polygon test.
bool InsidePolygon(const Point* points, int count, double x, double y);
// Distance from (x, y) to the segment a-b.
double DistanceToSegment(Point a, Point b, double x, double y);
// Inside an ellipse centred at (cx, cy) with half-axes rx, ry, turned by angle (radians).
bool InsideEllipse(double cx, double cy, double rx, double ry, double angle, double x, double y);

// The smallest box around every opaque pixel; left > right when there is none.
Box OpaqueBounds(const Canvas& canvas);

}  // namespace painter
