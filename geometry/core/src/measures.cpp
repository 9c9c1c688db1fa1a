// Areas, angles and the two membership measures.
#include <cmath>

#include "parta/geometry/constructions.h"

namespace parta::geometry {

double TwiceArea(WorldPoint p1, WorldPoint p2, WorldPoint p3) {
  const double sum =
      p1.x * p2.y + p2.x * p3.y + p3.x * p1.y - p1.x * p3.y - p2.x * p1.y - p3.x * p2.y;
  return std::fabs(sum);
}

double AngleAt(WorldPoint p1, WorldPoint p2, WorldPoint p3) {
  const double ax = p1.x - p2.x, ay = p1.y - p2.y;
  const double bx = p3.x - p2.x, by = p3.y - p2.y;
  const double p = (ax * ax + ay * ay) * (bx * bx + by * by);
  if (p == 0) return kNoAngle;
  const double d = ax * bx + ay * by;
  const double d2 = d * d;
  double t = kHalfPi;
  // d * d can vanish for a d that does not; the angle is then a right one too.
  if (d != 0 && d2 != 0) {
    double q = p / d2 - 1;
    if (q < 0) q = 0;  // only rounding gets here
    t = std::atan(std::sqrt(q));
    if (d < 0) t = kPi - t;
  }
  return 180 * t / kPi;
}

double AngleMembership(WorldPoint x, WorldPoint a, WorldPoint b, WorldPoint c) {
  return AngleAt(x, b, a) + AngleAt(x, b, c) - AngleAt(a, b, c);
}

double TriangleMembership(WorldPoint x, WorldPoint a, WorldPoint b, WorldPoint c) {
  return TwiceArea(x, b, c) + TwiceArea(x, a, c) + TwiceArea(x, a, b) - TwiceArea(a, b, c);
}

}  // namespace parta::geometry
