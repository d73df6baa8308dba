// The witch is drawn from polygons and thick strokes laid out on the
// 100 x 100 grid.  She is black, a silhouette against the moon; only the
// broomstick and its binding are a very dark brown.
#include "tools/sprite_painter/witch.h"

namespace painter {
namespace {

struct Stroke {
  Point a, b;
  double radius;
};

// Front (left) to back: she leans into the flight, hat brim forward, the
// cone bent back, hair and cape streaming behind, skirt and boot below.
const Point kBristles[] = {{71, 62}, {78, 59}, {86, 55}, {99, 49}, {93, 57}, {100, 60}, {95, 64},
                           {100, 70}, {94, 71},  {99, 80}, {90, 75}, {86, 80}, {82, 73}, {75, 69}};
const Point kHatCone[] = {{33, 23.5}, {38, 17}, {45, 12}, {53, 8.5}, {61, 6.2}, {68, 5}, {63, 8.5}, {58, 12},
                          {55, 17}, {53, 22}};
const Point kHead[] = {{35, 24}, {45, 24}, {46, 33}, {41, 37}, {35, 36}, {33, 30}};
const Point kNose[] = {{34, 27}, {24, 34}, {26, 35}, {34, 31}};
const Point kChin[] = {{36, 34}, {30, 39}, {39, 37}};
const Point kHair[] = {{44, 24}, {52, 26}, {60, 30}, {64, 35}, {58, 33}, {61, 38}, {53, 35}, {47, 36}};
const Point kCape[] = {{45, 33}, {56, 31}, {68, 32}, {80, 34}, {92, 37}, {85, 40}, {94, 45}, {83, 46},
                       {89, 53}, {77, 51}, {78, 58}, {68, 53}, {58, 50}};
const Point kTorso[] = {{42, 35}, {50, 34}, {58, 42}, {60, 56}, {50, 58}, {43, 48}};
const Point kSkirt[] = {{46, 52}, {60, 52}, {66, 60}, {69, 66}, {64, 73}, {60, 70}, {56, 77}, {51, 72},
                        {46, 75}, {44, 64}};
const Point kBoot[] = {{44, 72}, {49, 75}, {46, 84}, {45, 89}, {42, 92.4}, {31, 92.4}, {24, 88}, {30, 88.5},
                       {37, 86}, {39, 80}};
const Stroke kArmFront{{45, 38}, {33, 56.5}, 2.6};
const Stroke kArmBack{{48, 40}, {37, 57}, 2.6};
const Stroke kHandle{{1, 57.5}, {76, 65.5}, 1.45};
const Stroke kBinding{{71, 61}, {73, 68}, 1.7};

template <std::size_t N>
bool In(const Point (&points)[N], double x, double y) {
  return InsidePolygon(points, int(N), x, y);
}

bool In(const Stroke& stroke, double x, double y) {
  return DistanceToSegment(stroke.a, stroke.b, x, y) <= stroke.radius;
}

// Thin gaps between the bristles, fanning out from the binding, let the
// moon show through the broom's brush.
bool BetweenBristles(double x, double y) {
  if (x < 85) return false;
  const Point binding{73, 65};
  for (double slope : {-0.3, 0.05, 0.4}) {
    const Point end{100, binding.y + slope * (100 - binding.x)};
    if (DistanceToSegment(binding, end, x, y) < 0.5) return true;
  }
  return false;
}

bool Silhouette(double x, double y) {
  if (BetweenBristles(x, y)) return false;
  return In(kBristles, x, y) || In(kHatCone, x, y) || In(kHead, x, y) || In(kNose, x, y) || In(kChin, x, y) ||
         In(kHair, x, y) || In(kCape, x, y) || In(kTorso, x, y) || In(kSkirt, x, y) || In(kBoot, x, y) ||
         In(kArmFront, x, y) || In(kArmBack, x, y) || InsideEllipse(41, 23.3, 15.5, 2.1, -0.10, x, y) ||
         InsideEllipse(32.5, 57.5, 2.6, 2.3, 0, x, y);
}

}  // namespace

void PaintWitch(Canvas& canvas, const Box& box) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (In(kBinding, px, py)) {
        canvas.Set(x, y, kRim);
      } else if (Silhouette(px, py)) {
        canvas.Set(x, y, kBlack);
      } else if (In(kHandle, px, py)) {
        canvas.Set(x, y, kDeepRim);
      }
    }
  }
}

}  // namespace painter
