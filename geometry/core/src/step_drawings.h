// The drawings of the two step tables, by name: what is put on the screen,
// and shown in the panel, once an object is built. P1, P2, P3 are the
// object's points.
#pragma once

#include "step.h"

namespace parta::geometry {

ErrorCode NothingDrawn(const StepWork& work);
ErrorCode PlotFirstPoint(const StepWork& work);
ErrorCode DrawSegmentFigure(const StepWork& work);  // segment P1 P2 with its ends
ErrorCode DrawRayFigure(const StepWork& work);      // from P1 through P2, with both
ErrorCode DrawLineFigure(const StepWork& work);     // through P1 and P2, with both
ErrorCode DrawAngleFigure(const StepWork& work);    // rays from P2 through P1 and P3
ErrorCode DrawClosingSide(const StepWork& work);    // segment P1 P3 with its ends
ErrorCode DrawTwoSides(const StepWork& work);       // P1 P2 and P3 P2 with the points
ErrorCode DrawCircleFigure(const StepWork& work);
ErrorCode DrawTangents(const StepWork& work);  // the circle argument, T2 P, P T1
ErrorCode PlotAndShowPoint(const StepWork& work);
ErrorCode PlotAndShowTwoPoints(const StepWork& work);
ErrorCode DrawFootSegment(const StepWork& work);   // segment P1 P2; P2 shown
ErrorCode DrawParallelLine(const StepWork& work);  // through P1 and P2; P2 shown
ErrorCode ShowArea(const StepWork& work);
ErrorCode ShowAngleSize(const StepWork& work);
ErrorCode ShowMembership(const StepWork& work);

}  // namespace parta::geometry
