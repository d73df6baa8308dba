// The witch is drawn from polygons and thick strokes laid out on the
// 100 x 100 grid.  She is black, as a silhouette against the moon; only the
// broomstick and its binding are a very dark brown.
#include "tools/sprite_painter/witch.h"

#include <iterator>

namespace painter {
namespace {

struct Stroke {
  Point a, b;
  double radius;
};

const Point kBristles[] = {{73, 63}, {80, 60}, {92, 55}, {99, 51}, {96, 58}, {100, 63}, {96, 67},
                           {100, 74}, {95, 75}, {99, 83}, {90, 78}, {84, 78}, {77, 72}};
const Point kSkirt[] = {{45, 45}, {58, 44}, {64, 52}, {70, 62}, {72, 67}, {62, 70}, {52, 71}, {46, 66}, {43, 56}};
const Point kTorso[] = {{43, 37}, {52, 38}, {59, 48}, {52, 53}, {42, 50}};
const Point kNose[] = {{36, 29}, {25, 36}, {36, 34}};
const Point kChin[] = {{36, 35}, {32, 41}, {40, 38}};
const Point kHat[] = {{33, 25}, {51, 24}, {52, 17}, {57, 11}, {67, 5}, {63, 9}, {58, 12.5}, {47, 14}};
const Point kHair[] = {{44, 27}, {56, 29}, {66, 35}, {57, 34}, {60, 39}, {50, 36}, {46, 38}};
const Point kCape[] = {{47, 36}, {60, 33}, {73, 35}, {86, 37}, {95, 41}, {85, 44}, {91, 50}, {79, 50},
                       {84, 57}, {70, 54}, {60, 50}};
const Point kBoot[] = {{46, 82}, {47, 92.3}, {29, 92.3}, {29, 89}, {37, 86}, {40, 82}};
const Stroke kLeg{{50, 68}, {43, 85}, 3.0};
const Stroke kArmFront{{45, 42}, {33, 58}, 2.4};
const Stroke kArmBack{{51, 44}, {40, 59}, 2.4};
const Stroke kHandle{{1, 59.5}, {80, 67.5}, 1.5};
const Stroke kBinding{{75, 63}, {77, 70}, 1.6};


template <std::size_t N>
bool In(const Point (&points)[N], double x, double y) {
  return InsidePolygon(points, int(N), x, y);
}

bool In(const Stroke& stroke, double x, double y) {
  return DistanceToSegment(stroke.a, stroke.b, x, y) <= stroke.radius;
}

}  // namespace

void PaintWitch(Canvas& canvas, const Box& box) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const bool body = In(kBristles, px, py) || In(kSkirt, px, py) || In(kTorso, px, py) ||
                        In(kNose, px, py) || In(kChin, px, py) || In(kHat, px, py) || In(kHair, px, py) ||
                        In(kCape, px, py) || In(kBoot, px, py) || In(kLeg, px, py) || In(kArmFront, px, py) ||
                        In(kArmBack, px, py) || InsideEllipse(40, 31.5, 5.8, 6.4, 0, px, py) ||
                        InsideEllipse(42, 24.8, 14.5, 2.3, -0.12, px, py) ||
                        InsideEllipse(32.5, 59.5, 2.6, 2.4, 0, px, py);
      if (In(kBinding, px, py)) {
        canvas.Set(x, y, kRim);
      } else if (body) {
        canvas.Set(x, y, kBlack);
      } else if (In(kHandle, px, py)) {
        canvas.Set(x, y, kDeepRim);
      }
    }
  }
}

}  // namespace painter
