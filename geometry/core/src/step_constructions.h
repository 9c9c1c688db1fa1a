// The constructions of the two step tables, by name. Each computes the
// numbers of the object (and what a later step needs); the geometry itself
// is in constructions.h, the kind the object gets is the table row's.
#pragma once

#include "step.h"

namespace parta::geometry {

// When a group closes (group_constructions.cpp, part_selection.cpp).
ErrorCode CopyOfArgument(StepWork& work);             // 11 - 18
ErrorCode SegmentOfTwoPoints(StepWork& work);         // 211
ErrorCode PointAndLinePoints(StepWork& work);         // 212 - 214: P, L1, L2
ErrorCode TangentPoints(StepWork& work);              // 215: T1, P, T2
ErrorCode AngleMembershipMeasure(StepWork& work);     // 216, also the test value
ErrorCode TriangleMembershipMeasure(StepWork& work);  // 217, also the test value
ErrorCode CircleOfCentreAndRadius(StepWork& work);    // 218
ErrorCode CrossingOfLines(StepWork& work);            // 222 - 244
ErrorCode CrossingsOfCircleAndLine(StepWork& work);   // 252 - 254: I1, I2
ErrorCode CrossingsOfCircles(StepWork& work);         // 255: I1, I2
ErrorCode SelectedPart(StepWork& work);               // 282 - 287
ErrorCode ThreePoints(StepWork& work);                // 3111

// The keyword's own construction on the statement's object
// (keyword_constructions.cpp); P1, P2, P3 are its points.
ErrorCode SameNumbers(StepWork& work);           // the object as it was built
ErrorCode MidpointOf(StepWork& work);            // the point halfway from P1 to P2
ErrorCode BisectorSegment(StepWork& work);       // P2 and the foot D on P1 P3
ErrorCode PerpendicularSegment(StepWork& work);  // P1 and the foot F on P2 P3
ErrorCode ParallelLine(StepWork& work);          // P1 and the second point Q
ErrorCode AreaOf(StepWork& work);                // of the triangle P1 P2 P3
ErrorCode LengthOf(StepWork& work);              // of P1 P2
ErrorCode AngleSizeOf(StepWork& work);           // at P2; error 15 without legs
ErrorCode MembershipOf(StepWork& work);          // 1 or 0, by the test value

}  // namespace parta::geometry
