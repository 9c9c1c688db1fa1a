// The parametric curve: scale, samples, positions and segments.
#include "parta/plotter/parametric.h"

#include <algorithm>
#include <cmath>

namespace parta::plotter {

namespace {

constexpr int kLastSample = kSampleCount - 1;
constexpr int kBottomRow = 164;
constexpr int kLeftColumn = 40;
constexpr int kHalfColumnOffset = 20;  // half of kLeftColumn
constexpr double kRowsPerRange = 154;
constexpr double kColumnsPerRange = 200;

constexpr double kExtentFloor = -9999999;
constexpr double kExtentCeiling = 99999999;

// Rows of the sample table.
constexpr std::size_t kRowT1 = 0;
constexpr std::size_t kRowT2 = 1;
constexpr std::size_t kRowX = 2;
constexpr std::size_t kRowY = 3;
constexpr std::size_t kRowT = 4;

bool IsVariable(const PlotterCore& p) {
  return p.Mode(CoordinateSystem::Parametric) == ScaleMode::Variable;
}

std::size_t Index(int n) { return static_cast<std::size_t>(n); }

// Kept apart from the full scale because variable mode needs the t values before the x and y
// ranges are known.
void SetParameter(PlotterCore& p) {
  const double tmin = p.bounds[kTmin];
  const double tmax = p.bounds[kTmax];
  p.scale.first = tmin;
  p.scale.step = (tmax - tmin) / 200;
}

// Equal ends are moved apart, and the ends kept within what ValueText shows.
Extent Widened(Extent e) {
  if (e.min == e.max) {
    e.min -= 1;
    e.max += 1;
  }
  e.min = std::max(e.min, kExtentFloor);
  e.max = std::min(e.max, kExtentCeiling);
  return e;
}

}  // namespace

// Sets the t steps and both axes in p.scale. In variable mode it reads parametric_x and
// parametric_y, so these must be final before the call. The from and to fields keep the range as
// given; min and max are the ends after the shift that puts 0 on a whole step.
void ComputeParametricScale(PlotterCore& p) {
  SetParameter(p);
  PlotScale& s = p.scale;
  double xmin = p.bounds[kParXmin];
  double xmax = p.bounds[kParXmax];
  double ymin = p.bounds[kParYmin];
  double ymax = p.bounds[kParYmax];
  if (IsVariable(p)) {
    xmin = p.parametric_x.min;
    xmax = p.parametric_x.max;
    ymin = p.parametric_y.min;
    ymax = p.parametric_y.max;
  }
  s.x.from = xmin;
  s.x.to = xmax;
  s.y.from = ymin;
  s.y.to = ymax;
  const double dx = (xmax - xmin) / kColumnsPerRange;
  const double dy = (ymax - ymin) / kRowsPerRange;

  int r = 0;
  // With xmin = -1 and xmax = 2, dx is 0.015 and r = 66, so xmin becomes -0.99 and the axis stands
  // at pixel column 40 + 132 = 172.
  if (xmin * xmax <= 0) {
    // Equal ends of 0 leave no step to divide by (the panel never allows them).
    if (dx != 0) r = static_cast<int>(std::trunc(-xmin / dx));
    xmin = -r * dx;
  }
  s.axis_column = kLeftColumn + 2 * r;
  s.x.min = xmin;
  s.x.max = xmin + kColumnsPerRange * dx;
  s.x.step = dx;

  s.axis_row = kBottomRow;
  // With ymin = -1 and ymax = 2 the quotient is about -51.33, so q = -51, the axis row is 113 and
  // ymin becomes about -0.9935. Here q carries the sign of ymin, which is why it is added to the
  // row.
  if (ymin * ymax <= 0) {
    // Truncated, where the Cartesian axis row is rounded.
    const int q = dy != 0 ? static_cast<int>(std::trunc(ymin / dy)) : 0;
    s.axis_row = kBottomRow + q;
    ymin = q * dy;
  }
  s.y.min = ymin;
  s.y.max = ymin + kRowsPerRange * dy;
  s.y.step = dy;
}

// The order of evaluation is part of the language: t1 comes before either helper is bound, t2 can
// use t1, and X and Y can use both. All four validity bits are cleared first, so a disabled or
// undefined helper leaves no bit from an earlier run. Old numbers may remain in the table, and
// readers must test the bit first.
void ComputeParametricSample(PlotterCore& p, int i, double t) {
  const std::size_t at = Index(i);
  for (int slot = kSlotT1; slot <= kSlotY; ++slot) p.Valid(slot).reset(at);
  p.samples[kRowT][at] = t;
  EvalBindings bindings;
  bindings.variable = t;
  if (p.Slot(kSlotT1).enabled) {
    const EvalResult t1 = p.Evaluate(kSlotT1, bindings);
    if (t1.defined) {
      p.samples[kRowT1][at] = t1.value;
      bindings.first = t1.value;
      bindings.first_defined = true;
      p.Valid(kSlotT1).set(at);
    }
  }
  if (p.Slot(kSlotT2).enabled) {
    const EvalResult t2 = p.Evaluate(kSlotT2, bindings);
    if (t2.defined) {
      p.samples[kRowT2][at] = t2.value;
      bindings.second = t2.value;
      bindings.second_defined = true;
      p.Valid(kSlotT2).set(at);
    }
  }
  const EvalResult x = p.Evaluate(kSlotX, bindings);
  if (x.defined) {
    p.Valid(kSlotX).set(at);
    p.samples[kRowX][at] = x.value;
  }
  const EvalResult y = p.Evaluate(kSlotY, bindings);
  if (y.defined) {
    p.Valid(kSlotY).set(at);
    p.samples[kRowY][at] = y.value;
  }
}

// Each coordinate is set on its own; one that is undefined or out of range keeps its ScreenPoint
// default. As with Cartesian rows, values less than one step outside still count, and a step of 0
// fails the strict comparisons before any division.
void ComputeParametricPosition(PlotterCore& p, int i) {
  const std::size_t at = Index(i);
  const PlotScale& s = p.scale;
  ScreenPoint point;
  const double x = p.samples[kRowX][at];
  if (p.Valid(kSlotX).test(at) && s.x.min - s.x.step < x && x < s.x.max + s.x.step) {
    // The result is in half-columns: x = s.x.min gives 20, which is pixel column 40 once
    // ParametricSegment doubles it. In the example of the scale, x = 0 gives 66 + 20 = 86 and so
    // column 172, exactly on the axis.
    point.half_column =
        static_cast<std::int16_t>(Nearest((x - s.x.min) / s.x.step) + kHalfColumnOffset);
  }
  const double y = p.samples[kRowY][at];
  if (p.Valid(kSlotY).test(at) && s.y.min - s.y.step < y && y < s.y.max + s.y.step) {
    point.row = static_cast<std::int16_t>(kBottomRow - Nearest((y - s.y.min) / s.y.step));
  }
  p.screen.curve[at] = point;
}

std::optional<Segment> ParametricSegment(const PlotterCore& p, int i) {
  if (i < 1 || i > kLastSample) return std::nullopt;
  const ScreenPoint from = p.screen.curve[Index(i - 1)];
  const ScreenPoint to = p.screen.curve[Index(i)];
  if (!from.Drawn() || !to.Drawn()) return std::nullopt;
  return Segment{2 * from.half_column, from.row, 2 * to.half_column, to.row};
}

PlotOutcome PlotParametric(PlotterCore& p, const StopPoll& stop) {
  p.not_interrupted = true;
  int samples = 0;
  if (!IsVariable(p)) {
    ComputeParametricScale(p);
    double t = p.scale.first;
    // Sample 0 is computed before the loop, so in fixed mode a stop request is first polled at
    // sample 1 and at least two samples are taken.
    ComputeParametricSample(p, 0, t);
    ComputeParametricPosition(p, 0);
    samples = 1;
    for (int i = 1; i <= kLastSample && p.not_interrupted; ++i) {
      if (stop && stop()) p.not_interrupted = false;
      t += p.scale.step;
      ComputeParametricSample(p, i, t);  // also in the pass that read Esc
      ComputeParametricPosition(p, i);
      ++samples;
    }
  } else {
    // The old extents are dropped before sampling; after an interruption they stay reset.
    p.parametric_x = Extent{};
    p.parametric_y = Extent{};
    p.needs_clear = true;
    SetParameter(p);
    double t = p.scale.first;
    for (int i = 0; i <= kLastSample && p.not_interrupted; ++i) {
      if (stop && stop()) p.not_interrupted = false;
      ComputeParametricSample(p, i, t);
      ++samples;
      t += p.scale.step;
    }
  }
  if (!p.not_interrupted) {
    // X and Y form one curve, so both are switched off together; the t1 and t2 slots keep their
    // state.
    p.Slot(kSlotX).enabled = false;
    p.Slot(kSlotY).enabled = false;
    return {true, samples};
  }
  if (IsVariable(p)) {
    Extent x;
    Extent y;
    for (int i = 0; i <= kLastSample; ++i) {
      const std::size_t at = Index(i);
      // A point with only one defined coordinate is not drawn, so it must not stretch either
      // range.
      if (!p.Valid(kSlotX).test(at) || !p.Valid(kSlotY).test(at)) continue;
      x.min = std::min(x.min, p.samples[kRowX][at]);
      x.max = std::max(x.max, p.samples[kRowX][at]);
      y.min = std::min(y.min, p.samples[kRowY][at]);
      y.max = std::max(y.max, p.samples[kRowY][at]);
    }
    p.parametric_x = Widened(x);
    p.parametric_y = Widened(y);
    p.needs_clear = true;
    // The scale must be computed before the redraw, because RedrawParametricTables uses p.scale as
    // it finds it, unlike RedrawCartesianTables, which computes its own.
    ComputeParametricScale(p);
    RedrawParametricTables(p);
  }
  return {false, samples};
}

// Recomputes the positions from the stored samples without evaluating any formula. After an
// interrupted run it does nothing, since the table may then mix new samples with old ones.
void RedrawParametricTables(PlotterCore& p) {
  if (!IsVariable(p) || !p.Slot(kSlotX).enabled || !p.Slot(kSlotY).enabled || !p.not_interrupted) {
    return;
  }
  for (int i = 0; i <= kLastSample; ++i) ComputeParametricPosition(p, i);
}

}  // namespace parta::plotter
