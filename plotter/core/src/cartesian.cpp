// Curves y = f(x): the Cartesian scale, samples, rows and segments.
#include "parta/plotter/cartesian.h"

#include <algorithm>
#include <cmath>

namespace parta::plotter {

namespace {

constexpr int kLastSample = kSampleCount - 1;
constexpr int kRowXValue = 3;  // sample table row of x
constexpr int kBottomRow = 164;
constexpr double kRowsPerRange = 154;

constexpr double kExtentFloor = -9999999;  // what ValueText can show
constexpr double kExtentCeiling = 99999999;

bool IsVariable(const PlotterCore& p) {
  return p.Mode(CoordinateSystem::Cartesian) == ScaleMode::Variable;
}

std::size_t Index(int n) { return static_cast<std::size_t>(n); }

// Steps 1-2 of the scale: dx, and x0 such that x = 0 falls on a sample when
// the range holds it. Returns d, the sample of x = 0 (0 otherwise).
int AlignX(const PlotterCore& p, PlotScale& s) {
  const double xmin = p.bounds[kXmin];
  const double xmax = p.bounds[kXmax];
  s.step = (xmax - xmin) / 200;
  int d = 0;
  // With xmin = -1 and xmax = 2 the step is 0.015 and d = trunc(66.67) = 66, so the first sample
  // moves to -0.99, sample 66 lies at 0 and the range ends at 2.01 instead of 2.
  if (xmin * xmax <= 0) {
    // xmin = xmax = 0 leaves no step to divide by; the samples all lie at 0.
    if (s.step != 0) d = static_cast<int>(std::trunc(-xmin / s.step));
    s.first = -d * s.step;
  } else {
    s.first = xmin;
  }
  s.x = {xmin, xmax, s.first, s.first + 200 * s.step, s.step};
  return d;
}

}  // namespace

// Fills p.scale for all Cartesian curves together. In variable mode the y range is the union of
// the extents of the enabled slots, so switching a slot on or off or replotting it can move every
// other curve. The from and to fields keep the requested ends, while min and max hold the ends
// after the shift that puts y = 0 on a pixel row.
void ComputeCartesianScale(PlotterCore& p) {
  PlotScale& s = p.scale;
  const int d = AlignX(p, s);
  s.axis_column = CartesianColumn(d);

  double ymin = p.bounds[kYmin];
  double ymax = p.bounds[kYmax];
  if (IsVariable(p)) {
    ymin = Extent{}.min;
    ymax = Extent{}.max;
    for (int k = 0; k < 3; ++k) {
      if (!p.Slot(k).enabled) continue;
      ymin = std::min(ymin, p.extents[Index(k)].min);
      ymax = std::max(ymax, p.extents[Index(k)].max);
    }
  }
  s.y.from = ymin;
  s.y.to = ymax;
  const double dy = (ymax - ymin) / kRowsPerRange;
  s.axis_row = kBottomRow;
  // With ymin = -1 and ymax = 2, dy is about 0.01948 and m = Nearest(51.33) = 51. The axis goes to
  // row 164 - 51 = 113, and ymin becomes about -0.9935 so that y = 0 falls exactly on that row.
  if (ymin * ymax <= 0) {
    // The horizontal axis row is rounded, unlike the parametric one.
    const int m = dy != 0 ? Nearest(-ymin / dy) : 0;
    s.axis_row = kBottomRow - m;
    ymin = -m * dy;
  }
  s.y.min = ymin;
  s.y.max = ymin + kRowsPerRange * dy;
  s.y.step = dy;
}

void ComputeCartesianSample(PlotterCore& p, int function, int i, double x) {
  ValiditySet& valid = p.Valid(function);
  valid.reset(Index(i));  // so a function never sees its own value
  EvalBindings bindings;
  bindings.variable = x;
  // Rows 0 and 1 must already hold Y1 and Y2 for this sample if the formula uses them. Their
  // validity bits go along, because an undefined value leaves the old number in the table.
  bindings.first = p.samples[0][Index(i)];
  bindings.first_defined = p.Valid(kSlotY1).test(Index(i));
  bindings.second = p.samples[1][Index(i)];
  bindings.second_defined = p.Valid(kSlotY2).test(Index(i));
  p.samples[kRowXValue][Index(i)] = x;
  const EvalResult result = p.Evaluate(function, bindings);
  if (result.defined) {
    valid.set(Index(i));
    p.samples[Index(function)][Index(i)] = result.value;
  }
}

void ComputeCartesianRow(PlotterCore& p, int function, int i) {
  const PlotScale& s = p.scale;
  const double v = p.samples[Index(function)][Index(i)];
  std::int16_t row = kNotDrawn;
  // Values less than one step outside the range still get a row, so they can land on row 165 or 9.
  // The strict comparisons also fail for a step of 0, which keeps the division below from being
  // reached.
  if (p.Valid(function).test(Index(i)) && s.y.min - s.y.step < v && v < s.y.max + s.y.step) {
    row = static_cast<std::int16_t>(kBottomRow - Nearest((v - s.y.min) / s.y.step));
  }
  p.screen.rows[Index(function)][Index(i)] = row;
}

// Sample n sits at pixel column 2n + 41, so i = 1 joins columns 41 and 43. An undrawn sample at
// either end leaves a gap in the curve.
std::optional<Segment> CartesianSegment(const PlotterCore& p, int function, int i) {
  if (i < 1 || i > kLastSample) return std::nullopt;
  const auto& rows = p.screen.rows[Index(function)];
  const std::int16_t from = rows[Index(i - 1)];
  const std::int16_t to = rows[Index(i)];
  if (!Drawable(from) || !Drawable(to)) return std::nullopt;
  return Segment{2 * i + 39, from, 2 * i + 41, to};
}

// In fixed mode the scale is known beforehand, so each row follows its sample directly and stop is
// not polled. In variable mode all samples must exist before the extent is known, so the rows come
// last, through RedrawCartesianTables.
PlotOutcome PlotCartesian(PlotterCore& p, int function, const StopPoll& stop) {
  if (!IsVariable(p)) {
    ComputeCartesianScale(p);
    double x = p.scale.first;
    for (int i = 0; i <= kLastSample; ++i) {
      if (i > 0) x += p.scale.step;  // repeated addition, as the samples always were
      ComputeCartesianSample(p, function, i, x);
      ComputeCartesianRow(p, function, i);
    }
    return {false, kSampleCount};
  }

  p.not_interrupted = true;
  Extent& extent = p.extents[Index(function)];
  extent = Extent{};
  p.needs_clear = true;
  // A local scale supplies the x values here; p.scale keeps its old contents until sampling has
  // finished.
  PlotScale s;
  AlignX(p, s);
  double x = s.first;
  int samples = 0;
  for (int i = 0; i <= kLastSample && p.not_interrupted; ++i) {
    if (stop && stop()) p.not_interrupted = false;
    ComputeCartesianSample(p, function, i, x);  // also in the pass that read Esc
    ++samples;
    x += s.step;
  }
  // An interrupted curve is disabled and its extent stays as reset above, so a partial set of
  // samples takes no part in the shared y range.
  if (!p.not_interrupted) {
    p.Slot(function).enabled = false;
    return {true, samples};
  }

  Extent found;
  for (int i = 0; i <= kLastSample; ++i) {
    if (!p.Valid(function).test(Index(i))) continue;
    const double v = p.samples[Index(function)][Index(i)];
    found.min = std::min(found.min, v);
    found.max = std::max(found.max, v);
  }
  // A constant curve of value 3 gets the range 2 to 4; without this the y step would be 0 and no
  // row could be computed.
  if (found.min == found.max) {
    found.min -= 1;
    found.max += 1;
  }
  found.min = std::max(found.min, kExtentFloor);
  found.max = std::min(found.max, kExtentCeiling);
  extent = found;
  RedrawCartesianTables(p);
  return {false, samples};
}

void RedrawCartesianTables(PlotterCore& p) {
  p.needs_clear = true;
  ComputeCartesianScale(p);
  if (!IsVariable(p)) return;
  // One changed extent alters the common scale, so the rows of every enabled curve are recomputed
  // from the stored samples, not only those of the curve just plotted.
  for (int k = 0; k < 3; ++k) {
    if (!p.Slot(k).enabled) continue;
    for (int i = 0; i <= kLastSample; ++i) ComputeCartesianRow(p, k, i);
  }
}

}  // namespace parta::plotter
