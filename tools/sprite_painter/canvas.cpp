// Pixel access and shape tests for the sprite painter.
#include "tools/sprite_painter/canvas.h"

#include <algorithm>
#include <cmath>

namespace painter {

// Bounds-checked pixel access and the geometry that painting code asks about one point at a time.
// Reading outside the canvas gives the background and writing there does nothing, so shapes may
// run over the edge.
BYTE Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return kBackground;
  return pixels[std::size_t(y) * width + x];
}

void Canvas::Set(int x, int y, BYTE index) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[std::size_t(y) * width + x] = index;
}

bool InsidePolygon(const Point* points, int count, double x, double y) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Point& a = points[i];
    const Point& b = points[j];
    // The first test picks edges that cross the row of y; it also rules out horizontal edges, so
    // the division never meets a zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double DistanceToSegment(Point a, Point b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // When a and b coincide, t is 0 and the result is the distance to a.
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double px = a.x + t * dx - x, py = a.y + t * dy - y;
  return std::sqrt(px * px + py * py);
}

bool InsideEllipse(double cx, double cy, double rx, double ry, double angle, double x, double y) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Turns the point into the ellipse's own axes, so the plain equation applies; rx and ry must not
  // be zero.
  const double u = (x - cx) * c + (y - cy) * s;
  const double v = -(x - cx) * s + (y - cy) * c;
  return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
}

Box OpaqueBounds(const Canvas& canvas) {
  // Starts inside out, so the first opaque pixel sets all four sides and an empty canvas keeps
  // right and bottom at -1.
  Box box{canvas.width, canvas.height, -1, -1};
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x)
      if (canvas.Opaque(x, y)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

}  // namespace painter
