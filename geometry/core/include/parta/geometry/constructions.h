// The geometric constructions: pure computations on world coordinates. Each
// zero test comes before the division or root it protects; a construction
// that is impossible returns CannotConstruct and no points. What is drawn and
// shown for each is the interpreter's (step_drawings.cpp).
#pragma once

#include "parta/geometry/errors.h"
#include "parta/geometry/objects.h"

namespace parta::geometry {

constexpr double kPi = 3.1415926536;
constexpr double kHalfPi = 1.5707963268;
constexpr double kNoAngle = 200;  // AngleAt when a leg has length 0
constexpr double kParallelStep = 20;
constexpr double kAngleTolerance = 0.001;  // degrees, for the membership in an angle

struct Circle {
  WorldPoint centre;
  double r = 0;
};

struct PointResult {
  ErrorCode error = ErrorCode::None;
  WorldPoint p;
};

struct TwoPoints {
  ErrorCode error = ErrorCode::None;
  WorldPoint p1;
  WorldPoint p2;
};

// `TwiceArea`: twice the area of the triangle, never negative.
double TwiceArea(WorldPoint p1, WorldPoint p2, WorldPoint p3);

// `AngleAt`: the angle p1 p2 p3 at the vertex p2 in degrees, 0 - 180, or
// kNoAngle when a leg has length 0.
double AngleAt(WorldPoint p1, WorldPoint p2, WorldPoint p3);

// `Bisector`: the foot D of the bisector of the angle at p2 on p1 p3.
PointResult Bisector(WorldPoint p1, WorldPoint p2, WorldPoint p3);

// `Perpendicular`: the foot F of the perpendicular from p1 to the line p2 p3.
PointResult Perpendicular(WorldPoint p1, WorldPoint p2, WorldPoint p3);

// `Parallel`: the second point Q of the parallel through p1 to the line p2 p3.
PointResult Parallel(WorldPoint p1, WorldPoint p2, WorldPoint p3);

// `LineCrossing`: the crossing of the lines p1 p2 and p3 p4.
PointResult LineCrossing(WorldPoint p1, WorldPoint p2, WorldPoint p3, WorldPoint p4);

// `CircleLineCrossing`: I1 and I2, equal when the line touches the circle.
TwoPoints CircleLineCrossing(Circle c, WorldPoint p1, WorldPoint p2);

// `CircleCircleCrossing`: I1 and I2, equal when the circles touch.
TwoPoints CircleCircleCrossing(Circle a, Circle b);

// `Tangents`: the touching points T1 and T2 of the tangents from p.
TwoPoints Tangents(WorldPoint p, Circle c);

// `AngleMembership`: 0 (up to rounding) when x lies inside the angle a b c or
// on its rays.
double AngleMembership(WorldPoint x, WorldPoint a, WorldPoint b, WorldPoint c);

// `TriangleMembership`: 0 when x lies inside the triangle a b c or on a side.
double TriangleMembership(WorldPoint x, WorldPoint a, WorldPoint b, WorldPoint c);

}  // namespace parta::geometry
