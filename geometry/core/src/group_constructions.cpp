// The constructions of a closed group, from its arguments.
#include "parta/geometry/constructions.h"
#include "step_constructions.h"

namespace parta::geometry {
namespace {

// Both indices count from 0: Arg(work, 1, 2) is the third point of the second argument.
WorldPoint Arg(const StepWork& work, int argument, int point) {
  return work.argument(argument).point(point);
}

// Numbers 0 and 1 are the centre, number 2 the radius.
Circle CircleOf(const GeoObject& o) { return {o.point(0), o.numbers[2]}; }

// An error leaves before the object is touched; otherwise the two points fill four numbers.
ErrorCode SetTwoPoints(StepWork& work, const TwoPoints& x) {
  if (x.error != ErrorCode::None) return x.error;
  SetNumbers(work.object, {x.p1.x, x.p1.y, x.p2.x, x.p2.y});
  return ErrorCode::None;
}

}  // namespace

ErrorCode CopyOfArgument(StepWork& work) {
  work.object = work.argument(0);
  // The argument may be a named object, and its name must not travel with the copy; AddNamed gives
  // the stored object its own.
  work.object.name.clear();
  return ErrorCode::None;
}

ErrorCode SegmentOfTwoPoints(StepWork& work) {
  const WorldPoint p = Arg(work, 0, 0), q = Arg(work, 1, 0);
  SetNumbers(work.object, {p.x, p.y, q.x, q.y});
  return ErrorCode::None;
}

// The point comes first and the line's two points after it, the order in which the keyword
// constructions read points 0, 1 and 2.
ErrorCode PointAndLinePoints(StepWork& work) {
  const WorldPoint p = Arg(work, 0, 0), l1 = Arg(work, 1, 0), l2 = Arg(work, 1, 1);
  SetNumbers(work.object, {p.x, p.y, l1.x, l1.y, l2.x, l2.y});
  return ErrorCode::None;
}

ErrorCode TangentPoints(StepWork& work) {
  const WorldPoint p = Arg(work, 0, 0);
  const TwoPoints t = Tangents(p, CircleOf(work.argument(1)));
  if (t.error != ErrorCode::None) return t.error;
  // The given point stands between the two tangent points, because the middle point of three is
  // read as the vertex of an angle.
  SetNumbers(work.object, {t.p1.x, t.p1.y, p.x, p.y, t.p2.x, t.p2.y});
  return ErrorCode::None;
}

// The measure is the sum of the two angles x makes with the sides, less the angle itself. In a
// right angle, x at 30 degrees gives 30 + 60 - 90 = 0, and x at 120 degrees gives 120 + 30 - 90 =
// 60. MembershipOf reads it from the state.
ErrorCode AngleMembershipMeasure(StepWork& work) {
  const double measure =
      AngleMembership(Arg(work, 0, 0), Arg(work, 1, 0), Arg(work, 1, 1), Arg(work, 1, 2));
  work.state.test_value = measure;
  SetNumbers(work.object, {measure});
  return ErrorCode::None;
}

// Three doubled areas with x, less that of the whole triangle. For (0,0), (4,0), (0,4) and x =
// (1,1) this is 8 + 4 + 4 - 16 = 0; a point outside gives more than 0.
ErrorCode TriangleMembershipMeasure(StepWork& work) {
  const double measure =
      TriangleMembership(Arg(work, 0, 0), Arg(work, 1, 0), Arg(work, 1, 1), Arg(work, 1, 2));
  work.state.test_value = measure;
  SetNumbers(work.object, {measure});
  return ErrorCode::None;
}

ErrorCode CircleOfCentreAndRadius(StepWork& work) {
  const WorldPoint p = Arg(work, 0, 0);
  SetNumbers(work.object, {p.x, p.y, work.argument(1).numbers[0]});
  return ErrorCode::None;
}

ErrorCode CrossingOfLines(StepWork& work) {
  const PointResult x =
      LineCrossing(Arg(work, 0, 0), Arg(work, 0, 1), Arg(work, 1, 0), Arg(work, 1, 1));
  if (x.error != ErrorCode::None) return x.error;
  SetNumbers(work.object, {x.p.x, x.p.y});
  return ErrorCode::None;
}

ErrorCode CrossingsOfCircleAndLine(StepWork& work) {
  return SetTwoPoints(
      work, CircleLineCrossing(CircleOf(work.argument(0)), Arg(work, 1, 0), Arg(work, 1, 1)));
}

ErrorCode CrossingsOfCircles(StepWork& work) {
  return SetTwoPoints(work,
                      CircleCircleCrossing(CircleOf(work.argument(0)), CircleOf(work.argument(1))));
}

ErrorCode ThreePoints(StepWork& work) {
  const WorldPoint p1 = Arg(work, 0, 0), p2 = Arg(work, 1, 0), p3 = Arg(work, 2, 0);
  SetNumbers(work.object, {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y});
  return ErrorCode::None;
}

}  // namespace parta::geometry
