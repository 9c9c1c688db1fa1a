// Crossings of lines and circles, and the tangents from a point to a circle.
#include <cmath>

#include "parta/geometry/constructions.h"

namespace parta::geometry {
namespace {

// The crossing of the circles a and b once D2 = |ab|^2 and D = |ab| are known:
// M -/+ o, with K sixteen times the squared area of the triangle D, ra, rb.
TwoPoints CrossCircles(Circle a, Circle b, double d2, double d) {
  const double k = (d + a.r + b.r) * (a.r + b.r - d) * (d - a.r + b.r) * (d + a.r - b.r);
  if (d2 == 0 || k < 0) return {ErrorCode::CannotConstruct, {}, {}};
  const double g = std::sqrt(k) * 0.5 / d2;
  const WorldPoint o{(a.centre.y - b.centre.y) * g, (b.centre.x - a.centre.x) * g};
  const double w = (a.r * a.r - b.r * b.r) / d2;
  const WorldPoint m{((b.centre.x + a.centre.x) + (b.centre.x - a.centre.x) * w) * 0.5,
                     ((b.centre.y + a.centre.y) + (b.centre.y - a.centre.y) * w) * 0.5};
  return {ErrorCode::None, {m.x - o.x, m.y - o.y}, {m.x + o.x, m.y + o.y}};
}

}  // namespace

PointResult LineCrossing(WorldPoint p1, WorldPoint p2, WorldPoint p3, WorldPoint p4) {
  const double den = (p2.x - p1.x) * (p4.y - p3.y) - (p4.x - p3.x) * (p2.y - p1.y);
  if (den == 0) return {ErrorCode::CannotConstruct, {}};
  const double a = p2.x * p1.y - p2.y * p1.x;
  const double b = p4.x * p3.y - p4.y * p3.x;
  return {ErrorCode::None,
          {(a * (p4.x - p3.x) - b * (p2.x - p1.x)) / den,
           (a * (p4.y - p3.y) - b * (p2.y - p1.y)) / den}};
}

TwoPoints CircleLineCrossing(Circle c, WorldPoint p1, WorldPoint p2) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double l = std::sqrt(dx * dx + dy * dy);
  if (l == 0) return {ErrorCode::CannotConstruct, {}, {}};
  const double s = ((c.centre.x - p1.x) * dy - (c.centre.y - p1.y) * dx) / l;
  if (std::fabs(s) > c.r) return {ErrorCode::CannotConstruct, {}, {}};
  const double u = s / l;
  const WorldPoint f{c.centre.x - u * dy, u * dx + c.centre.y};
  // |s| <= r, so r^2 - s^2 is never negative.
  const double h = std::sqrt(c.r * c.r - s * s) / l;
  return {ErrorCode::None, {f.x + h * dx, f.y + h * dy}, {f.x - h * dx, f.y - h * dy}};
}

TwoPoints CircleCircleCrossing(Circle a, Circle b) {
  const double d2 = (b.centre.x - a.centre.x) * (b.centre.x - a.centre.x) +
                    (b.centre.y - a.centre.y) * (b.centre.y - a.centre.y);
  return CrossCircles(a, b, d2, std::sqrt(d2));
}

TwoPoints Tangents(WorldPoint p, Circle c) {
  const double d2 =
      (c.centre.x - p.x) * (c.centre.x - p.x) + (c.centre.y - p.y) * (c.centre.y - p.y);
  if (d2 < c.r * c.r) return {ErrorCode::CannotConstruct, {}, {}};
  // The touching points lie on the circle about p through them.
  const double t = std::sqrt(d2 - c.r * c.r);
  return CrossCircles({p, t}, c, d2, std::sqrt(d2));
}

}  // namespace parta::geometry
