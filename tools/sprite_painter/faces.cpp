// Each face is built from a few shapes: eyes mirrored about the middle, an
// optional nose, and a mouth that is the part of one ellipse lying outside
// another (a crescent), with teeth left standing as uncut skin.
#include "tools/sprite_painter/faces.h"

#include <cmath>

#include "tools/sprite_painter/canvas.h"

namespace painter {
namespace {

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double u = (x - cx) / rx, v = (y - cy) / ry;
  return u * u + v * v <= 1.0;
}

bool InTriangle(double x, double y, Point a, Point b, Point c) {
  const Point points[] = {a, b, c};
  return InsidePolygon(points, 3, x, y);
}

// A smile: inside the lower ellipse, outside the upper one.  Swapping their
// roles (upper below lower) gives a frown.
struct Crescent {
  double cy, rx, ry;            // the outer (lower) edge
  double innerCy, innerRx, innerRy;  // the cut-away (upper) edge
};

bool InCrescent(const Crescent& c, double x, double y) {
  // Only the part below the inner ellipse's centre is the mouth, so no sliver
  // of the outer ellipse is left standing above it.
  return y > c.innerCy && InEllipse(x, y, 0, c.cy, c.rx, c.ry) &&
         !InEllipse(x, y, 0, c.innerCy, c.innerRx, c.innerRy);
}

// The row of the mouth's upper edge at x (where the inner ellipse ends).
double UpperEdge(const Crescent& c, double x) {
  const double u = x / c.innerRx;
  return u * u >= 1.0 ? c.cy : c.innerCy + c.innerRy * std::sqrt(1.0 - u * u);
}

double LowerEdge(const Crescent& c, double x) {
  const double u = x / c.rx;
  return u * u >= 1.0 ? c.cy : c.cy + c.ry * std::sqrt(1.0 - u * u);
}

struct Tooth {
  double x, halfWidth, length;
  bool fromTop;
};

bool InToothedMouth(const Crescent& c, const Tooth* teeth, int count, double x, double y) {
  if (!InCrescent(c, x, y)) return false;
  for (int i = 0; i < count; ++i) {
    const Tooth& t = teeth[i];
    if (std::abs(x - t.x) > t.halfWidth) continue;
    if (t.fromTop && y < UpperEdge(c, x) + t.length) return false;
    if (!t.fromTop && y > LowerEdge(c, x) - t.length) return false;
  }
  return true;
}

const Crescent kWideSmile{0.02, 0.66, 0.56, -0.12, 0.74, 0.52};
const Crescent kBroadSmile{-0.02, 0.70, 0.62, -0.20, 0.80, 0.58};
const Crescent kGrin{0.10, 0.62, 0.45, -0.02, 0.70, 0.40};
const Crescent kSmallSmile{0.10, 0.52, 0.44, -0.02, 0.58, 0.40};

bool OvalCrescent(double x, double y) {
  const double ex = std::abs(x);
  return InEllipse(ex, y, 0.34, -0.26, 0.13, 0.19) || InCrescent(kWideSmile, x, y);
}

bool WorriedThin(double x, double y) {
  const double ex = std::abs(x);
  // The inner corners ride high, the outer ones droop.
  const bool eye = InTriangle(ex, y, {0.16, -0.46}, {0.52, -0.16}, {0.20, -0.10});
  const bool mouth = ex < 0.40 && y > 0.30 - 0.03 * std::cos(x * 9.0) && y < 0.40 - 0.03 * std::cos(x * 9.0);
  return eye || mouth;
}

bool ClosedArchedBroad(double x, double y) {
  const double ex = std::abs(x);
  const bool arch = y < -0.14 && InEllipse(ex, y, 0.35, -0.14, 0.19, 0.22) &&
                    !InEllipse(ex, y, 0.35, -0.08, 0.12, 0.18);
  return arch || InCrescent(kBroadSmile, x, y);
}

bool TriangleToothy(double x, double y) {
  const double ex = std::abs(x);
  const bool eye = InTriangle(ex, y, {0.16, -0.06}, {0.56, -0.06}, {0.36, -0.48});
  const bool nose = InTriangle(x, y, {-0.11, 0.20}, {0.11, 0.20}, {0.0, 0.02});
  static const Tooth teeth[] = {{-0.28, 0.11, 0.21, true}, {0.28, 0.11, 0.21, true}, {0.0, 0.12, 0.19, false}};
  const Crescent mouth{0.18, 0.64, 0.58, 0.02, 0.72, 0.38};
  return eye || nose || InToothedMouth(mouth, teeth, 3, x, y);
}

bool AngryToothed(double x, double y) {
  const double ex = std::abs(x);
  // The inner corner is the lowest, as under a frowning brow.
  const bool eye = InTriangle(ex, y, {0.12, -0.12}, {0.54, -0.38}, {0.44, -0.04});
  static const Tooth teeth[] = {{-0.30, 0.07, 0.14, true}, {0.0, 0.07, 0.14, true}, {0.30, 0.07, 0.14, true},
                                {-0.15, 0.07, 0.12, false}, {0.15, 0.07, 0.12, false}};
  const Crescent mouth{0.14, 0.68, 0.56, -0.06, 0.76, 0.38};
  return eye || InToothedMouth(mouth, teeth, 5, x, y);
}

bool ArchedOneTooth(double x, double y) {
  const double ex = std::abs(x);
  const bool eye = y < -0.12 && InEllipse(ex, y, 0.34, -0.12, 0.15, 0.26);
  static const Tooth tooth[] = {{0.0, 0.12, 0.15, true}};
  const Crescent mouth{0.05, 0.68, 0.60, -0.16, 0.76, 0.51};
  return eye || InToothedMouth(mouth, tooth, 1, x, y);
}

bool Winking(double x, double y) {
  // The figure's right eye (our left) is open; the other is a closed arch.
  const bool open = InEllipse(x, y, -0.34, -0.22, 0.16, 0.22);
  const bool wink = x > 0 && y < -0.16 && InEllipse(x, y, 0.36, -0.16, 0.20, 0.18) &&
                    !InEllipse(x, y, 0.36, -0.08, 0.14, 0.16);
  return open || wink || InCrescent(kSmallSmile, x, y);
}

bool SlantedGrin(double x, double y) {
  const double ex = std::abs(x);
  const bool eye = InTriangle(ex, y, {0.14, -0.10}, {0.58, -0.40}, {0.50, -0.06});
  return eye || InCrescent(kGrin, x, y);
}

bool Frowning(double x, double y) {
  const double ex = std::abs(x);
  // Sad eyes droop at the outer corners; the mouth arches downwards.
  const bool eye = InTriangle(ex, y, {0.14, -0.38}, {0.56, -0.10}, {0.14, -0.08});
  const bool mouth = InEllipse(x, y, 0, 0.58, 0.52, 0.34) && !InEllipse(x, y, 0, 0.70, 0.58, 0.34) && y < 0.62;
  return eye || mouth;
}

bool TriangleToothed(double x, double y) {
  const double ex = std::abs(x);
  const bool eye = InTriangle(ex, y, {0.14, -0.08}, {0.54, -0.08}, {0.34, -0.46});
  static const Tooth teeth[] = {{-0.20, 0.07, 0.10, true}, {0.20, 0.07, 0.10, true}, {0.0, 0.07, 0.09, false}};
  const Crescent mouth{0.14, 0.64, 0.52, -0.04, 0.72, 0.36};
  return eye || InToothedMouth(mouth, teeth, 3, x, y);
}

bool ScowlSmile(double x, double y) {
  const double ex = std::abs(x);
  // Heavy eyes whose flat tops slope down to the middle.
  const bool eye = InEllipse(ex, y, 0.34, -0.22, 0.19, 0.16) && y > -0.30 + 0.38 * (0.52 - ex) * 0.7;
  return eye || InCrescent(kWideSmile, x, y);
}

}  // namespace

bool Carved(Face face, double x, double y) {
  switch (face) {
    case Face::None: return false;
    case Face::OvalCrescent: return OvalCrescent(x, y);
    case Face::WorriedThin: return WorriedThin(x, y);
    case Face::ClosedArchedBroad: return ClosedArchedBroad(x, y);
    case Face::TriangleToothy: return TriangleToothy(x, y);
    case Face::AngryToothed: return AngryToothed(x, y);
    case Face::ArchedOneTooth: return ArchedOneTooth(x, y);
    case Face::Winking: return Winking(x, y);
    case Face::SlantedGrin: return SlantedGrin(x, y);
    case Face::Frowning: return Frowning(x, y);
    case Face::TriangleToothed: return TriangleToothed(x, y);
    case Face::ScowlSmile: return ScowlSmile(x, y);
  }
  return false;
}

}  // namespace painter
