// The polar grid circle and curve.
#include "parta/plotter/polar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace parta::plotter {
namespace {

// The 180 points stand 2 degrees apart on an ellipse of 85 half-columns by 68 rows around (121,
// 87). They come in 22 groups of eight mirror images, 176 in all, and then the four on the axes.
TEST(PolarGrid, HundredAndEightyPointsOnTheEllipse) {
  PlotterCore p;
  const auto order = ComputePolarGrid(p);
  std::set<int> numbers(order.begin(), order.end());
  EXPECT_EQ(numbers.size(), 180u);  // every point once
  EXPECT_EQ(order[0], 1);           // 2 degrees, then its seven mirror images
  EXPECT_EQ(order[1], 44);
  EXPECT_EQ(order[176], 0);  // the axis points come last

  const auto at = [&](int n) { return p.screen.grid[static_cast<std::size_t>(n)]; };
  EXPECT_EQ(at(0).half_column, 206);
  EXPECT_EQ(at(0).row, 87);
  EXPECT_EQ(at(45).half_column, 121);
  EXPECT_EQ(at(45).row, 19);
  EXPECT_EQ(at(90).half_column, 36);
  EXPECT_EQ(at(135).row, 155);
  // 2 degrees: x = 85 sin 2 = 2.97, y = 84.95.
  EXPECT_EQ(at(1).half_column, 121 + 85);
  EXPECT_EQ(at(1).row, 87 - 2);
  EXPECT_EQ(at(44).half_column, 121 + 3);
  EXPECT_EQ(at(44).row, 87 - 68);
  EXPECT_EQ(at(179).row, 87 + 2);
  for (int n = 0; n < kPolarSampleCount; ++n) {
    const double angle = 2 * n * 3.14159265358979 / 180;
    EXPECT_NEAR(at(n).half_column, 121 + 85 * std::cos(angle), 1) << n;
    EXPECT_NEAR(at(n).row, 87 - 68 * std::sin(angle), 1) << n;
  }
}

TEST(PolarGrid, FillsTheAngleRows) {
  PlotterCore p;
  ComputePolarGrid(p);
  // Row 0 holds degrees, 2 * 179 = 358, and row 1 radians. The step is the nine-decimal
  // 0.034906585; 2 * pi / 180 in full differs enough over 90 steps to fail the check.
  EXPECT_EQ(p.samples[0][179], 358);
  EXPECT_DOUBLE_EQ(p.samples[1][90], 90 * 0.034906585);
}

// Compiles R and fills the grid as well as the curve, since UnitCircleIsHalfTheGrid compares the
// two tables.
PlotterCore WithRadius(const char* text, std::int16_t rmax) {
  PlotterCore p;
  p.bounds[kRmax] = rmax;
  p.Slot(kSlotR).text = text;
  EXPECT_TRUE(p.Compile(kSlotR).ok);
  ComputePolarGrid(p);
  PlotPolar(p);
  return p;
}

TEST(PolarPlot, UnitCircleIsHalfTheGrid) {
  const PlotterCore p = WithRadius("1", 2);
  EXPECT_EQ(p.Valid(kSlotR).count(), 180u);
  for (int n = 0; n < kPolarSampleCount; ++n) {
    const auto point = p.screen.curve[static_cast<std::size_t>(n)];
    const auto grid = p.screen.grid[static_cast<std::size_t>(n)];
    EXPECT_NEAR(point.half_column - 121, (grid.half_column - 121) / 2.0, 1.5) << n;
    EXPECT_NEAR(point.row - 87, (grid.row - 87) / 2.0, 1.5) << n;
  }
  EXPECT_EQ(p.screen.curve[0].row, 87);
  EXPECT_EQ(p.screen.curve[45].half_column, 121);
  EXPECT_EQ(p.screen.curve[45].row, 87 - 34);
  // Open between 358 and 0 degrees: the last point is not joined to the first.
  EXPECT_TRUE(PolarSegment(p, 179));
  EXPECT_FALSE(PolarSegment(p, 180));
  EXPECT_FALSE(PolarSegment(p, 0));
  // Rows 3 and 4 hold x and y: r cos 0 = 1 at point 0, and r sin 90 = 1 at point 45.
  EXPECT_DOUBLE_EQ(p.samples[3][0], 1);
  EXPECT_NEAR(p.samples[4][45], 1, 1e-9);  // t = 45 steps of 2 pi / 180
}

TEST(PolarPlot, RadiusPastRmaxDrawsNothing) {
  const PlotterCore p = WithRadius("3", 2);
  EXPECT_EQ(p.Valid(kSlotR).count(), 180u);  // defined, yet outside the circle
  for (int n = 1; n < kPolarSampleCount; ++n) EXPECT_FALSE(PolarSegment(p, n));
  // Row 2 keeps the radius itself, even where no point is drawn.
  EXPECT_EQ(p.samples[2][10], 3);
}

// Point 135 stands at 270 degrees, where sin t = -1 and the root is undefined; point 45, at 90
// degrees, gives 1, which is just Rmax.
TEST(PolarPlot, UndefinedPointsLeaveGaps) {
  const PlotterCore p = WithRadius("sqrt(sin(t))", 1);
  EXPECT_TRUE(p.Valid(kSlotR).test(45));
  EXPECT_FALSE(p.Valid(kSlotR).test(135));  // sin t < 0
  EXPECT_FALSE(PolarSegment(p, 135));
  EXPECT_EQ(p.screen.curve[135].row, kNotDrawn);
}

// The comparison is exact, so the expected angle must be summed in the same way; n * step can
// differ in the last bits.
TEST(PolarPlot, StepIsRepeatedlyAdded) {
  const PlotterCore p = WithRadius("t", 7);
  double t = 0;
  for (int n = 0; n < kPolarSampleCount; ++n) {
    EXPECT_EQ(p.samples[2][static_cast<std::size_t>(n)], t);
    t += 2 * 3.141592653589793 / 180;
  }
}

}  // namespace
}  // namespace parta::plotter
