/*
 * Puts a built object on the drawing, using the points and numbers its construction left in
 * work.object. Where a figure has both lines and end points, the lines go first and the points are
 * plotted over them. Functions that also show coordinates or a value do so last and return the
 * panel's error, so the figure is already drawn when that error is reported. The others return no
 * error.
 */
#include "step_drawings.h"

#include "panel.h"
#include "parta/cp866.h"

namespace parta::geometry {
namespace {

// Counts from 0, so P(work, 0) is the P1 of the header's comments.
WorldPoint P(const StepWork& work, int i) { return work.object.point(i); }

void PlotPoints(Drawing& drawing, std::initializer_list<WorldPoint> points) {
  for (const WorldPoint p : points) drawing.PlotPoint(p);
}

}  // namespace

// RunRow calls the drawing of a row without a test for null, so a row that draws nothing still
// needs a function.
ErrorCode NothingDrawn(const StepWork&) { return ErrorCode::None; }

ErrorCode PlotFirstPoint(const StepWork& work) {
  work.drawing.PlotPoint(P(work, 0));
  return ErrorCode::None;
}

ErrorCode DrawSegmentFigure(const StepWork& work) {
  work.drawing.DrawSegment(P(work, 0), P(work, 1));
  PlotPoints(work.drawing, {P(work, 0), P(work, 1)});
  return ErrorCode::None;
}

ErrorCode DrawRayFigure(const StepWork& work) {
  work.drawing.DrawRay(P(work, 0), P(work, 1));
  PlotPoints(work.drawing, {P(work, 0), P(work, 1)});
  return ErrorCode::None;
}

ErrorCode DrawLineFigure(const StepWork& work) {
  work.drawing.DrawLine(P(work, 0), P(work, 1));
  PlotPoints(work.drawing, {P(work, 0), P(work, 1)});
  return ErrorCode::None;
}

// The vertex is the middle point: both rays start at P(work, 1).
ErrorCode DrawAngleFigure(const StepWork& work) {
  work.drawing.DrawRay(P(work, 1), P(work, 0));
  work.drawing.DrawRay(P(work, 1), P(work, 2));
  PlotPoints(work.drawing, {P(work, 0), P(work, 1), P(work, 2)});
  return ErrorCode::None;
}

// Leaves out the middle point and the two sides that meet there; DrawTwoSides draws exactly those
// sides.
ErrorCode DrawClosingSide(const StepWork& work) {
  work.drawing.DrawSegment(P(work, 0), P(work, 2));
  PlotPoints(work.drawing, {P(work, 0), P(work, 2)});
  return ErrorCode::None;
}

ErrorCode DrawTwoSides(const StepWork& work) {
  work.drawing.DrawSegment(P(work, 0), P(work, 1));
  work.drawing.DrawSegment(P(work, 2), P(work, 1));
  PlotPoints(work.drawing, {P(work, 0), P(work, 1), P(work, 2)});
  return ErrorCode::None;
}

// The numbers of a circle are the centre's x and y, then the radius: centre (200, 200) with radius
// 50 is 200, 200, 50.
ErrorCode DrawCircleFigure(const StepWork& work) {
  work.drawing.DrawCircle(P(work, 0), work.object.numbers[2]);
  return ErrorCode::None;
}

// The object is T1, P, T2; the circle is the group's second argument.
ErrorCode DrawTangents(const StepWork& work) {
  // Arguments exist only while a group closes, so this drawing cannot serve a row of the keyword
  // table. The circle has to come from there because the object holds just the three points. The
  // panel gets the two tangent points and not P.
  const GeoObject& circle = work.argument(1);
  work.drawing.DrawCircle(circle.point(0), circle.numbers[2]);
  work.drawing.DrawSegment(P(work, 2), P(work, 1));
  work.drawing.DrawSegment(P(work, 1), P(work, 0));
  PlotPoints(work.drawing, {P(work, 1), P(work, 0), P(work, 2)});
  return ShowPoints(work.drawing, P(work, 0), P(work, 2));
}

ErrorCode PlotAndShowPoint(const StepWork& work) {
  work.drawing.PlotPoint(P(work, 0));
  return ShowPoints(work.drawing, P(work, 0));
}

ErrorCode PlotAndShowTwoPoints(const StepWork& work) {
  PlotPoints(work.drawing, {P(work, 0), P(work, 1)});
  return ShowPoints(work.drawing, P(work, 0), P(work, 1));
}

// The second point is the foot the construction computed, so it alone goes to the panel.
ErrorCode DrawFootSegment(const StepWork& work) {
  work.drawing.DrawSegment(P(work, 0), P(work, 1));
  PlotPoints(work.drawing, {P(work, 1), P(work, 0)});
  return ShowPoints(work.drawing, P(work, 1));
}

// The second point only gives the line its direction: it is shown in the panel but not plotted.
ErrorCode DrawParallelLine(const StepWork& work) {
  work.drawing.DrawLine(P(work, 0), P(work, 1));
  work.drawing.PlotPoint(P(work, 0));
  return ShowPoints(work.drawing, P(work, 1));
}

// For an area or an angle the first number is the value itself, not a coordinate. The label is
// passed on as UTF-8, while ShowMembership converts its texts itself.
ErrorCode ShowArea(const StepWork& work) {
  return ShowValue(work.drawing, "Площадь ", work.object.numbers[0]);
}

ErrorCode ShowAngleSize(const StepWork& work) {
  return ShowValue(work.drawing, "Угол ", work.object.numbers[0]);
}

ErrorCode ShowMembership(const StepWork& work) {
  // The construction leaves exactly 1 or 0, so comparing doubles for equality is sound here. No
  // number is shown, so there is nothing that could be too large for the panel.
  if (work.object.numbers[0] == 1) {
    work.drawing.ShowPanel(to_cp866("Принадлежит"), " ");
  } else {
    work.drawing.ShowPanel(to_cp866("НЕ"), to_cp866("принадлежит"));
  }
  return ErrorCode::None;
}

}  // namespace parta::geometry
