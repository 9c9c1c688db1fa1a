// Lines through a point of a figure: the bisector, the perpendicular and the parallel.
#include <cmath>

#include "parta/geometry/constructions.h"

namespace parta::geometry {

// The bisector of the angle at p2 divides p1 p3 in the ratio of the adjacent sides l1 and l2. With
// p2 (0, 0), p1 (3, 0) and p3 (0, 1) the sides are 3 and 1, and the foot is (0.75, 0.75).
PointResult Bisector(WorldPoint p1, WorldPoint p2, WorldPoint p3) {
  const double l1 = std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y));
  const double l2 = std::sqrt((p2.x - p3.x) * (p2.x - p3.x) + (p2.y - p3.y) * (p2.y - p3.y));
  // The sum is 0 only when all three points coincide; with a single side of length 0 the foot
  // falls on p2.
  if (l1 + l2 == 0) return {ErrorCode::CannotConstruct, {}};
  return {ErrorCode::None,
          {(l2 * p1.x + l1 * p3.x) / (l1 + l2), (l2 * p1.y + l1 * p3.y) / (l1 + l2)}};
}

// Foot of the perpendicular from p1 on the line p2 p3; it may lie beyond both points. With p1 (1,
// 2), p2 (4, 0) and p3 (0, 0), q is 16 and the foot is (1, 0).
PointResult Perpendicular(WorldPoint p1, WorldPoint p2, WorldPoint p3) {
  const double ex = p2.x - p3.x, ey = p2.y - p3.y;
  const double q = ex * ex + ey * ey;
  if (q == 0) return {ErrorCode::CannotConstruct, {}};
  const double fx = (ex * ex * p1.x + ey * ((p1.y - p3.y) * p2.x - (p1.y - p2.y) * p3.x)) / q;
  const double fy = (ey * ey * p1.y + ex * ((p1.x - p3.x) * p2.y - (p1.x - p2.x) * p3.y)) / q;
  return {ErrorCode::None, {fx, fy}};
}

// Goes from p1 by kParallelStep in x, and in y by the slope times that step; a vertical line has
// no slope and steps in y instead.
PointResult Parallel(WorldPoint p1, WorldPoint p2, WorldPoint p3) {
  if (p2.x == p3.x && p2.y == p3.y) return {ErrorCode::CannotConstruct, {}};
  // The first test leaves y2 != y3 for a vertical line.
  if (p2.x == p3.x) {
    return {ErrorCode::None,
            {p1.x + ((p2.x - p3.x) / (p2.y - p3.y)) * kParallelStep, p1.y + kParallelStep}};
  }
  return {ErrorCode::None,
          {p1.x + kParallelStep, p1.y + ((p2.y - p3.y) / (p2.x - p3.x)) * kParallelStep}};
}

}  // namespace parta::geometry
