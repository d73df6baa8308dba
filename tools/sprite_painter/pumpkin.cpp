// Pumpkin bodies are a row of overlapping ellipsoid ribs; each pixel takes
// the rib nearest the viewer, is lit from the upper left, and the seams
// between ribs are darkened.  A brown rim keeps the outline visible on the
// black night sky, where a black outline would vanish.
#include "tools/sprite_painter/pumpkin.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace painter {
namespace {

enum Material : BYTE { kNone, kSkin, kHole, kStem };

struct Rib {
  double offset;  // centre, as a share of the body's half-width
  double halfWidth;
  double halfHeight;
  double depthBias;  // inner ribs stand in front of outer ones
};

std::vector<Rib> RibsFor(int count) {
  if (count == 3) return {{-0.45, 0.55, 0.90, 0.0}, {0.0, 0.56, 1.0, 0.12}, {0.45, 0.55, 0.90, 0.0}};
  return {{-0.60, 0.40, 0.86, 0.0},
          {-0.31, 0.44, 0.95, 0.08},
          {0.0, 0.41, 1.0, 0.16},
          {0.31, 0.44, 0.95, 0.08},
          {0.60, 0.40, 0.86, 0.0}};
}

struct Vec {
  double x, y, z;
};

Vec Normalized(Vec v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}

double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

BYTE SkinIndex(double intensity) {
  intensity = std::clamp(intensity, 0.0, 1.0);
  return BYTE(kOrangeFirst + std::lround(intensity * (kOrangeLast - kOrangeFirst)));
}

// Whether the face is cut at this pixel.  On the small figures a pixel is
// cut when any part of it is, which keeps their features from falling
// apart into single pixels.
bool CarvedNear(Face face, double px, double py, double cx, double cy, double a, double b) {
  if (b >= 22) return Carved(face, (px - cx) / a, (py - cy) / b);
  for (double dy : {-0.3, 0.0, 0.3})
    for (double dx : {-0.3, 0.0, 0.3})
      if (Carved(face, (px + dx - cx) / a, (py + dy - cy) / b)) return true;
  return false;
}

}  // namespace

void PaintPumpkin(Canvas& canvas, const PumpkinShape& shape, Face face) {
  const Box& box = shape.box;
  const int boxWidth = box.right + 1 - box.left;
  const int boxHeight = box.bottom + 1 - box.top;
  const int stemRise = std::max(4, int(std::lround(boxHeight * shape.stemHeight)));

  // The body, in pixel-edge coordinates.
  const double left = box.left, right = box.right + 1.0;
  const double top = box.top + stemRise, bottom = box.bottom + 1.0;
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double a = (right - left) / 2 + 0.2, b = (bottom - top) / 2 + 0.2;
  const std::vector<Rib> ribs = RibsFor(shape.ribs);

  const Vec light = Normalized({-0.55, -0.7, 0.85});
  const Vec halfway = Normalized({light.x, light.y, light.z + 1.0});

  std::vector<BYTE> material(canvas.pixels.size(), kNone);
  std::vector<int> ribOf(canvas.pixels.size(), -1);
  std::vector<double> shade(canvas.pixels.size(), 0.0);
  auto at = [&](int x, int y) { return std::size_t(y) * canvas.width + x; };
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height; };
  auto mat = [&](int x, int y) { return inside(x, y) ? material[at(x, y)] : BYTE(kNone); };
  auto ribAt = [&](int x, int y) { return inside(x, y) ? ribOf[at(x, y)] : -1; };

  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      int best = -1;
      double bestDepth = -1.0;
      Vec local{};
      for (int k = 0; k < int(ribs.size()); ++k) {
        const Rib& rib = ribs[k];
        const double ribCy = cy + (1.0 - rib.halfHeight) * b * 0.55;
        const double nx = (px - (cx + rib.offset * a)) / (rib.halfWidth * a);
        const double ny = (py - ribCy) / (rib.halfHeight * b);
        const double r2 = nx * nx + ny * ny;
        if (r2 > 1.0) continue;
        const double depth = std::sqrt(1.0 - r2) * 0.5 + rib.depthBias;
        if (depth > bestDepth) {
          bestDepth = depth;
          best = k;
          local = {nx, ny, std::sqrt(1.0 - r2)};
        }
      }
      if (best < 0) continue;
      const double gx = (px - cx) / a, gy = (py - cy) / b;
      const double g2 = std::min(gx * gx + gy * gy, 1.0);
      const Vec global{gx, gy, std::sqrt(1.0 - g2)};
      const Vec normal = Normalized({0.55 * local.x + 0.6 * global.x, 0.45 * local.y + 0.6 * global.y,
                                     0.5 * local.z + 0.6 * global.z});
      const double diffuse = std::max(0.0, Dot(normal, light));
      const double specular = std::pow(std::max(0.0, Dot(normal, halfway)), 30.0) * 0.35;
      shade[at(x, y)] = 0.2 + 0.72 * diffuse + specular;
      material[at(x, y)] = CarvedNear(face, px, py, cx, cy, a, b) ? kHole : kSkin;
      ribOf[at(x, y)] = best;
    }
  }

  // The stem stands in the dent at the top of the middle rib.
  const double stemBase = top + std::max(2.0, b * 0.16);
  const double stemHalf = std::max(1.6, boxWidth * shape.stemWidth / 2);
  const double stemCx = cx - stemHalf * 0.15;
  for (int y = box.top; y <= int(stemBase); ++y) {
    const double t = std::clamp((y + 0.5 - box.top) / (stemBase - box.top), 0.0, 1.0);
    const double centre = stemCx + shape.stemLean * (1.0 - t) * (1.0 - t);
    const double flare = t > 0.75 ? (t - 0.75) * 1.6 : 0.0;
    const double half = stemHalf * (0.72 + 0.28 * t + flare);
    for (int x = box.left; x <= box.right; ++x) {
      const double s = (x + 0.5 - centre) / half;
      if (std::abs(s) > 1.0) continue;
      const bool cutFace = y - box.top < std::max(1, stemRise / 6);
      material[at(x, y)] = kStem;
      // Lit from the left; the cut top is pale brown.
      shade[at(x, y)] = cutFace ? 2.0 : 0.3 + 0.7 * std::max(0.0, std::cos((s + 0.45) * 1.3));
    }
  }

  // Colour every pixel from its material and light.
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const std::size_t i = at(x, y);
      if (material[i] == kNone) continue;
      const bool edge = x == box.left || x == box.right || mat(x - 1, y) == kNone ||
                        mat(x + 1, y) == kNone || y == box.top || mat(x, y - 1) == kNone ||
                        y == box.bottom || mat(x, y + 1) == kNone;
      if (material[i] == kStem) {
        if (edge) {
          canvas.Set(x, y, kBrownFirst);
        } else if (shade[i] > 1.5) {
          canvas.Set(x, y, BYTE(kBrownFirst + 14));
        } else {
          canvas.Set(x, y, BYTE(kOliveFirst + 2 + std::lround(shade[i] * (kOliveLast - kOliveFirst - 4))));
        }
        continue;
      }
      if (edge) {
        canvas.Set(x, y, kRim);
        continue;
      }
      if (material[i] == kHole) {
        // The cut wall shows at the top of each hole; the candle lights the rest.
        const bool wall = mat(x, y - 1) != kHole && mat(x, y + 1) == kHole && mat(x, y + 2) == kHole &&
                          mat(x, y + 3) == kHole;
        if (wall) {
          canvas.Set(x, y, BYTE(kOrangeFirst + 8));
          continue;
        }
        int depth = 0;
        while (depth < 4 && mat(x - depth - 1, y) == kHole && mat(x + depth + 1, y) == kHole &&
               mat(x, y + depth + 1) == kHole && mat(x, y - depth - 1) == kHole)
          ++depth;
        canvas.Set(x, y, BYTE(kGlowFirst + std::min(10, 5 + depth * 2)));
        continue;
      }
      double intensity = shade[i];
      const int rib = ribOf[i];
      auto otherRib = [&](int nx, int ny) { return ribAt(nx, ny) >= 0 && ribAt(nx, ny) != rib; };
      // A seam is where the nearest rib changes; the right-hand side of each
      // seam only, so that every seam is one pixel wide.
      const bool seam = otherRib(x + 1, y) || (otherRib(x, y + 1) && rib > int(ribs.size()) / 2) ||
                        (otherRib(x, y - 1) && rib < int(ribs.size()) / 2);
      if (seam) intensity *= 0.55;
      // Skin next to a hole or under the stem falls into shadow.
      if (mat(x, y - 1) == kStem || mat(x - 1, y - 1) == kStem) intensity *= 0.6;
      if (mat(x, y + 1) == kHole || mat(x + 1, y) == kHole || mat(x - 1, y) == kHole)
        intensity *= 0.75;
      canvas.Set(x, y, SkinIndex(intensity));
    }
  }
}

}  // namespace painter
