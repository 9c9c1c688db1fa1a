/*
 * Puts a built object on the screen and, for some results, its coordinates or value in the panel.
 * A step table row holds one of these functions, and RunRow calls it once the construction has
 * succeeded and the row's kind is set. Points are read from the finished object, so their meaning
 * follows the order in which the construction stored them. Figures are drawn before the panel is
 * shown, so error 12 from the panel leaves the drawing complete.
 */
#include "step_drawings.h"

#include "panel.h"
#include "parta/cp866.h"

namespace parta::geometry {
namespace {

// Plots in the order of the list. RecordingDrawing notes one text per call, so reordering a list
// changes what a test sees.
void PlotPoints(Drawing& drawing, std::initializer_list<WorldPoint> points) {
  for (const WorldPoint p : points) drawing.PlotPoint(p);
}

}  // namespace

ErrorCode NothingDrawn(const StepWork&) { return ErrorCode::None; }

ErrorCode PlotFirstPoint(const StepWork& work) {
  work.drawing.PlotPoint(work.point(0));
  return ErrorCode::None;
}

ErrorCode DrawSegmentFigure(const StepWork& work) {
  work.drawing.DrawSegment(work.point(0), work.point(1));
  PlotPoints(work.drawing, {work.point(0), work.point(1)});
  return ErrorCode::None;
}

ErrorCode DrawRayFigure(const StepWork& work) {
  work.drawing.DrawRay(work.point(0), work.point(1));
  PlotPoints(work.drawing, {work.point(0), work.point(1)});
  return ErrorCode::None;
}

ErrorCode DrawLineFigure(const StepWork& work) {
  work.drawing.DrawLine(work.point(0), work.point(1));
  PlotPoints(work.drawing, {work.point(0), work.point(1)});
  return ErrorCode::None;
}

ErrorCode DrawAngleFigure(const StepWork& work) {
  work.drawing.DrawRay(work.point(1), work.point(0));
  work.drawing.DrawRay(work.point(1), work.point(2));
  PlotPoints(work.drawing, {work.point(0), work.point(1), work.point(2)});
  return ErrorCode::None;
}

ErrorCode DrawClosingSide(const StepWork& work) {
  work.drawing.DrawSegment(work.point(0), work.point(2));
  PlotPoints(work.drawing, {work.point(0), work.point(2)});
  return ErrorCode::None;
}

ErrorCode DrawTwoSides(const StepWork& work) {
  work.drawing.DrawSegment(work.point(0), work.point(1));
  work.drawing.DrawSegment(work.point(2), work.point(1));
  PlotPoints(work.drawing, {work.point(0), work.point(1), work.point(2)});
  return ErrorCode::None;
}

ErrorCode DrawCircleFigure(const StepWork& work) {
  // The object's numbers are centre x, centre y and radius, so numbers[2] follows the pair that
  // point(0) reads.
  work.drawing.DrawCircle(work.point(0), work.object.numbers[2]);
  return ErrorCode::None;
}

// The object is T1, P, T2; the circle is the group's second argument.
ErrorCode DrawTangents(const StepWork& work) {
  // The object now holds the tangent points, so the circle has to come from the argument, which
  // exists in the group step but not in the keyword step.
  const GeoObject& circle = work.argument(1);
  work.drawing.DrawCircle(circle.point(0), circle.numbers[2]);
  work.drawing.DrawSegment(work.point(2), work.point(1));
  work.drawing.DrawSegment(work.point(1), work.point(0));
  PlotPoints(work.drawing, {work.point(1), work.point(0), work.point(2)});
  return ShowPoints(work.drawing, work.point(0), work.point(2));
}

ErrorCode PlotAndShowPoint(const StepWork& work) {
  work.drawing.PlotPoint(work.point(0));
  return ShowPoints(work.drawing, work.point(0));
}

ErrorCode PlotAndShowTwoPoints(const StepWork& work) {
  PlotPoints(work.drawing, {work.point(0), work.point(1)});
  return ShowPoints(work.drawing, work.point(0), work.point(1));
}

ErrorCode DrawFootSegment(const StepWork& work) {
  work.drawing.DrawSegment(work.point(0), work.point(1));
  PlotPoints(work.drawing, {work.point(1), work.point(0)});
  // P1 is the given start; the foot, point 1, is the computed result, so its coordinates are the
  // ones shown.
  return ShowPoints(work.drawing, work.point(1));
}

ErrorCode DrawParallelLine(const StepWork& work) {
  work.drawing.DrawLine(work.point(0), work.point(1));
  // The second point stays unplotted and appears as coordinates only.
  work.drawing.PlotPoint(work.point(0));
  return ShowPoints(work.drawing, work.point(1));
}

ErrorCode ShowArea(const StepWork& work) {
  return ShowValue(work.drawing, "Площадь ", work.object.numbers[0]);
}

ErrorCode ShowAngleSize(const StepWork& work) {
  return ShowValue(work.drawing, "Угол ", work.object.numbers[0]);
}

ErrorCode ShowMembership(const StepWork& work) {
  // MembershipOf stores exactly 1.0 or 0.0, so comparing a double for equality works here.
  if (work.object.numbers[0] == 1) {
    work.drawing.ShowPanel(to_cp866("Принадлежит"), " ");
  } else {
    work.drawing.ShowPanel(to_cp866("НЕ"), to_cp866("принадлежит"));
  }
  return ErrorCode::None;
}

}  // namespace parta::geometry
