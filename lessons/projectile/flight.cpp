/*
 * Computes a throw without air resistance and turns it into screen points. Each throw first raises
 * the shared maxima, then fits the scale, and only then steps along x, because the step width is
 * the scale itself. Throws must therefore share one FlightState to be drawn to the same measure.
 */
#include "flight.h"

#include <cmath>

#include "parta/graph.h"

namespace parta::projectile {
namespace {

constexpr double kG = 9.8;
constexpr double kDegree = 0.017453;  // the lesson's own rounding of pi / 180
constexpr double kRangeSteps = 207;
constexpr double kHeightPixels = 123;
constexpr double kPixelsPerStep = 2.3;  // evens out the tall pixels of the 640 x 200 mode
constexpr int kMaxPoints = 401;

void FitScale(FlightState& f) {
  // Only the first throw sets sx; a longer range later does not change it, while a higher peak can
  // still enlarge the scale. For 100 m/s at 45 degrees from the ground, sx is about 1020 / 207 =
  // 4.9.
  if (f.scale == 0) f.sx = f.lmax / kRangeSteps;
  const double sy = f.hmax / kHeightPixels;
  f.scale = sy > f.sx ? sy : f.sx;
}

}  // namespace

std::vector<ScreenPoint> TrajectoryPoints(const ThrowParameters& p, FlightState& flight) {
  const double v = p.speed, h = p.height;
  const double vx = v * std::cos(p.angle * kDegree);
  const double vy = v * std::sin(p.angle * kDegree);

  const double peak = vy * vy / (2 * kG) + h;
  if (peak > flight.hmax) flight.hmax = peak;
  const double range = (vy + std::sqrt(vy * vy + 2 * kG * h)) * vx / kG;
  if (range > flight.lmax) flight.lmax = range;
  FitScale(flight);

  std::vector<ScreenPoint> points;
  double x = 0;
  for (int k = 0; k < kMaxPoints; ++k) {
    const double t = x / vx;
    const double y = (h + vy * t - kG * t * t / 2) / flight.scale + 0.5;
    const int row = static_cast<int>(kGroundRow - y);
    // The cast drops the fraction, so a point less than 1.5 steps below ground still lands on the
    // ground row.
    if (row > kGroundRow) break;
    x += flight.scale;
    const int column = static_cast<int>((k + 1) * kPixelsPerStep + kStartColumn);
    points.push_back({column, row});
  }
  return points;
}

void SimulateThrow(const ThrowParameters& p, FlightState& flight) {
  for (const ScreenPoint& pt : TrajectoryPoints(p, flight)) graph::PutPixel(pt.x, pt.y, 1);
}

}  // namespace parta::projectile
