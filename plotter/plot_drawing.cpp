#include "plot_drawing.h"

#include <string>

#include "bounds_panel.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/keys.h"
#include "parta/plotter/cartesian.h"
#include "parta/plotter/parametric.h"
#include "parta/plotter/polar.h"
#include "parta/plotter/value_text.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

constexpr int kPolarAxisLeft = 2 * kPolarCentreHalfColumn;
constexpr int kPolarAxisRight = 410;
constexpr int kPolarAxisRow = kPolarCentreRow;

// The graph area that ClearGraphArea clears.
constexpr int kAreaLeft = 40, kAreaTop = 11, kAreaRight = 442, kAreaBottom = 164;

// A point up to a step beyond the axis range is still drawn, which can put it
// on the frame or in the pixel gap around the area, where no clearing would
// reach it again; segments are clipped to the area instead.
void DrawSegment(const std::optional<Segment>& segment, int color) {
  if (!segment) return;
  graph::SetViewPort(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, true);
  graph::SetColor(color);
  graph::Line(segment->x1 - kAreaLeft, segment->y1 - kAreaTop, segment->x2 - kAreaLeft,
              segment->y2 - kAreaTop);
  graph::SetColor(15);
  graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), true);
}

void DrawPolarAxisAndRmax(const PlotterCore& p) {
  graph::SetColor(1);
  graph::Line(kPolarAxisLeft, kPolarAxisRow, kPolarAxisRight, kPolarAxisRow);
  DrawText(390, 40, "R=" + std::to_string(p.bounds[kRmax]));
}

void DrawGridPoint(const ScreenPoint& point, int color) {
  graph::PutPixel(2 * point.half_column, point.row, color);
}

// Variable scaling shows the ranges it found where the fixed bounds stand.
void ShowFoundRange(const AxisScale& axis, int first_row) {
  DrawText(kBoundsValueX, BoundsRowY(first_row), ValueText(axis.from));
  DrawText(kBoundsValueX, BoundsRowY(first_row + 1), ValueText(axis.to));
}

bool Variable(const PlotterCore& p, CoordinateSystem system) {
  return p.Mode(system) == ScaleMode::Variable;
}

void DrawCartesianCurve(const PlotterCore& p, int function) {
  for (int i = 1; i < kSampleCount; ++i) DrawSegment(CartesianSegment(p, function, i), 1);
}

void DrawParametricCurve(const PlotterCore& p, int last_sample, int color) {
  for (int i = 1; i <= last_sample; ++i) DrawSegment(ParametricSegment(p, i), color);
}

void ShowInterruption() { FlashPlotMessage(PlotMessage::PlotInterrupted); }

// Axes at the present scale and every enabled function on them.
void DrawCartesianScene(PlotterCore& p) {
  if (Variable(p, CoordinateSystem::Cartesian)) ShowFoundRange(p.scale.y, 3);
  DrawScaleAxes(p);
  for (int f = 0; f < 3; ++f)
    if (p.Slot(f).enabled) DrawCartesianCurve(p, f);
}

}  // namespace

void ClearGraphArea(PlotterCore& p) {
  if (!p.needs_clear) return;
  ClearRect(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
  p.needs_clear = false;
}

bool EscPressed() {
  if (!crt::KeyPressed()) return false;
  return ReadWholeKey().Is(keys::kEsc);
}

void DrawScaleAxes(PlotterCore& p) {
  ClearGraphArea(p);
  graph::SetColor(1);
  graph::Line(p.scale.axis_column, 11, p.scale.axis_column, 164);
  graph::Line(40, p.scale.axis_row, 442, p.scale.axis_row);
}

void DrawPolarGrid(PlotterCore& p) {
  for (const int n : ComputePolarGrid(p))
    DrawGridPoint(p.screen.grid[static_cast<std::size_t>(n)], 15);
  DrawPolarAxisAndRmax(p);
}

void RedrawCartesian(PlotterState& s) {
  PlotterCore& p = s.core;
  RedrawCartesianTables(p);
  DrawCartesianScene(p);
}

void PlotCartesian(PlotterState& s, int function) {
  PlotterCore& p = s.core;
  const PlotOutcome outcome = plotter::PlotCartesian(p, function, EscPressed);
  if (outcome.interrupted) {
    p.not_interrupted = false;
    ShowInterruption();
    return;
  }
  if (Variable(p, CoordinateSystem::Cartesian)) {
    DrawCartesianScene(p);  // every enabled curve again at the common Y range found
    return;
  }
  // Fixed scaling draws the new curve over the ones already there.
  DrawScaleAxes(p);
  DrawCartesianCurve(p, function);
}

void PlotPolar(PlotterState& s) {
  PlotterCore& p = s.core;
  plotter::PlotPolar(p);
  ClearGraphArea(p);
  for (const ScreenPoint& point : p.screen.grid) DrawGridPoint(point, 1);
  DrawPolarAxisAndRmax(p);
  for (int n = 1; n < kPolarSampleCount; ++n) DrawSegment(PolarSegment(p, n), 2);
}

void RedrawPolarScene(const PlotterState& s) {
  const PlotterCore& p = s.core;
  for (int n = 1; n < kPolarSampleCount; ++n)
    DrawGridPoint(p.screen.grid[static_cast<std::size_t>(n)], 15);
  DrawPolarAxisAndRmax(p);
  for (int n = 1; n < kPolarSampleCount; ++n) DrawSegment(PolarSegment(p, n), 1);
}

void PlotParametric(PlotterState& s) {
  PlotterCore& p = s.core;
  const bool variable = Variable(p, CoordinateSystem::Parametric);
  const PlotOutcome outcome = plotter::PlotParametric(p, EscPressed);
  if (variable && !outcome.interrupted) {
    ShowFoundRange(p.scale.x, 3);
    ShowFoundRange(p.scale.y, 5);
  }
  if (!variable || !outcome.interrupted) {
    DrawScaleAxes(p);
    DrawParametricCurve(p, outcome.samples - 1, s.curve_color);
  }
  if (outcome.interrupted) {
    p.not_interrupted = false;
    ShowInterruption();
  }
}

void RedrawParametric(PlotterState& s) {
  RedrawParametricTables(s.core);
  DrawParametricCurve(s.core, kSampleCount - 1, s.curve_color);
}

}  // namespace parta::plotter
