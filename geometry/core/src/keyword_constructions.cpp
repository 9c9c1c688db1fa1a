// The keywords' own constructions on the statement's object.
#include <cmath>

#include "parta/geometry/constructions.h"
#include "step_constructions.h"

namespace parta::geometry {
namespace {

ErrorCode SetSegmentTo(StepWork& work, WorldPoint from, const PointResult& to) {
  if (to.error != ErrorCode::None) return to.error;
  SetNumbers(work.object, {from.x, from.y, to.p.x, to.p.y});
  return ErrorCode::None;
}

}  // namespace

ErrorCode SameNumbers(StepWork&) { return ErrorCode::None; }

ErrorCode MidpointOf(StepWork& work) {
  const WorldPoint p1 = work.point(0), p2 = work.point(1);
  SetNumbers(work.object, {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2});
  return ErrorCode::None;
}

ErrorCode BisectorSegment(StepWork& work) {
  const WorldPoint p2 = work.point(1);
  return SetSegmentTo(work, p2, Bisector(work.point(0), p2, work.point(2)));
}

ErrorCode PerpendicularSegment(StepWork& work) {
  const WorldPoint p1 = work.point(0);
  return SetSegmentTo(work, p1, Perpendicular(p1, work.point(1), work.point(2)));
}

ErrorCode ParallelLine(StepWork& work) {
  const WorldPoint p1 = work.point(0);
  return SetSegmentTo(work, p1, Parallel(p1, work.point(1), work.point(2)));
}

ErrorCode AreaOf(StepWork& work) {
  SetNumbers(work.object, {TwiceArea(work.point(0), work.point(1), work.point(2)) / 2});
  return ErrorCode::None;
}

ErrorCode LengthOf(StepWork& work) {
  const WorldPoint p1 = work.point(0), p2 = work.point(1);
  SetNumbers(work.object,
             {std::sqrt((p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y))});
  return ErrorCode::None;
}

ErrorCode AngleSizeOf(StepWork& work) {
  const double angle = AngleAt(work.point(0), work.point(1), work.point(2));
  if (angle == kNoAngle) return ErrorCode::CannotCompute;
  SetNumbers(work.object, {angle});
  return ErrorCode::None;
}

// A point and a segment, ray or line lie on one line when their triangle has
// no area; for an angle or a triangle the group's measure is the test, an
// angle's within its tolerance.
ErrorCode MembershipOf(StepWork& work) {
  using namespace signatures;
  const Signature s = work.signature;
  double test = work.state.test_value;
  if (s == kPointSegment || s == kPointRay || s == kPointLine) {
    test = TwiceArea(work.point(0), work.point(1), work.point(2));
  }
  if (s == kPointAngle && test < kAngleTolerance) test = 0;
  work.state.test_value = test;
  SetNumbers(work.object, {test == 0 ? 1.0 : 0.0});
  return ErrorCode::None;
}

}  // namespace parta::geometry
