// The polar curve and its grid circle.
#include "parta/plotter/polar.h"

#include <cmath>
#include <numbers>

namespace parta::plotter {

namespace {

constexpr int kGridRadius = 85;                   // half-columns; rows are 0.8 of it
constexpr double kRowFactor = 0.8;                // pixels are taller than wide
constexpr double kRadiansPerPoint = 0.034906585;  // pi / 90, as the table shows it

std::size_t Index(int n) { return static_cast<std::size_t>(n); }

ScreenPoint Point(int half_column, int row) {
  return {static_cast<std::int16_t>(half_column), static_cast<std::int16_t>(row)};
}

}  // namespace

// The returned order lists the sample numbers as they were placed, eight mirrored points a pass,
// not by rising angle.
std::array<int, kPolarSampleCount> ComputePolarGrid(PlotterCore& p) {
  std::array<int, kPolarSampleCount> order{};
  std::size_t drawn = 0;
  auto put = [&](int n, int half_column, int row) {
    p.screen.grid[Index(n)] = Point(half_column, row);
    order[drawn++] = n;
  };
  constexpr int c = kPolarCentreHalfColumn;
  constexpr int r = kPolarCentreRow;
  // One eighth of the circle gives the rest by symmetry. For i = 10 (20 degrees) x is 29 and y is
  // 80, with row distances 23 and 64: sample 10 lies 80 right and 23 up, sample 35 lies 29 right
  // and 64 up. The 22 passes and the four points below set samples 0 to 179 once each.
  for (int i = 1; i <= 22; ++i) {
    const double phi = 2 * i * std::numbers::pi / 180;
    const double x = kGridRadius * std::sin(phi);
    const double y = std::sqrt(kGridRadius * kGridRadius - x * x);
    const int e = Nearest(x);
    const int f = Nearest(y);
    const int g = Nearest(kRowFactor * x);
    const int h = Nearest(kRowFactor * y);
    put(i, c + f, r - g);
    put(45 - i, c + e, r - h);
    put(45 + i, c - e, r - h);
    put(90 - i, c - f, r - g);
    put(90 + i, c - f, r + g);
    put(135 - i, c - e, r + h);
    put(135 + i, c + e, r + h);
    put(180 - i, c + f, r + g);
  }
  // On the axes the mirrored points coincide, so the loop would list them twice.
  put(0, 206, 87);
  put(45, 121, 19);
  put(90, 36, 87);
  put(135, 121, 155);
  // These are the angles in degrees and radians for the table. PlotPolar evaluates at its own
  // summed angle, which can differ from them in the far decimals.
  for (int n = 0; n < kPolarSampleCount; ++n) {
    p.samples[0][Index(n)] = 2 * n;
    p.samples[1][Index(n)] = n * kRadiansPerPoint;
  }
  return order;
}

void PlotPolar(PlotterCore& p) {
  const double rmax = p.bounds[kRmax];
  PlotScale& s = p.scale;
  s = PlotScale{};
  s.first = 0;
  s.step = 2 * std::numbers::pi / 180;
  const double scale = rmax / kGridRadius;  // R = Rmax lies on the grid circle
  s.x = {0, rmax, 0, rmax, scale};
  s.y = s.x;
  s.axis_column = 2 * kPolarCentreHalfColumn;
  s.axis_row = kPolarCentreRow;

  double t = 0;
  for (int n = 0; n < kPolarSampleCount; ++n) {
    if (n > 0) t += s.step;
    // An undefined radius leaves the earlier values in samples 2 to 4, so this bit alone tells
    // whether they belong to the present curve.
    p.Valid(kSlotR).reset(Index(n));
    EvalBindings bindings;
    bindings.variable = t;
    const EvalResult result = p.Evaluate(kSlotR, bindings);
    ScreenPoint& point = p.screen.curve[Index(n)];
    point = ScreenPoint{};
    if (!result.defined) continue;
    p.Valid(kSlotR).set(Index(n));
    const double radius = result.value;
    const double x = radius * std::cos(t);
    const double y = radius * std::sin(t);
    p.samples[2][Index(n)] = radius;
    p.samples[3][Index(n)] = x;
    p.samples[4][Index(n)] = y;
    // A zero or negative Rmax cannot come from the bounds panel; such a
    // scale draws nothing rather than dividing by zero.
    if (std::fabs(radius) <= rmax && scale > 0) {
      // Rows grow downward, hence the minus. At R = Rmax and 90 degrees, y / scale is 85 and the
      // point lies 68 rows above the centre, on the grid circle.
      point = Point(kPolarCentreHalfColumn + Nearest(x / scale),
                    kPolarCentreRow - Nearest(kRowFactor * y / scale));
    }
  }
}

// Segment n joins samples n - 1 and n, so there is none for 0 and the last sample is not joined
// back to the first. Columns are doubled because points hold half-columns.
std::optional<Segment> PolarSegment(const PlotterCore& p, int n) {
  if (n < 1 || n >= kPolarSampleCount) return std::nullopt;
  const ScreenPoint from = p.screen.curve[Index(n - 1)];
  const ScreenPoint to = p.screen.curve[Index(n)];
  if (!Drawable(from.row) || !Drawable(to.row)) return std::nullopt;
  return Segment{2 * from.half_column, from.row, 2 * to.half_column, to.row};
}

}  // namespace parta::plotter
