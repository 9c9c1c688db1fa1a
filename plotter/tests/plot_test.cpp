// Curves on the screen: each checked against the pixels the scales put them on.
#include <cmath>

#include "plotter_session.h"

namespace parta::plotter::testing {
namespace {

const std::string kBounds = "Up Enter ";

int Round(double v) { return static_cast<int>(std::lround(v)); }

bool AxisPixel(int x, int y, int column, int row) { return x == column || y == row; }

TEST(CartesianPlot, DrawsTheLineThroughEverySampleAndTheAxes) {
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x"));
  for (int y = 11; y <= 164; ++y) ASSERT_EQ(r.at(241, y), 1) << "vertical axis at " << y;
  for (int x = 40; x <= 442; ++x) ASSERT_EQ(r.at(x, 87), 1) << "horizontal axis at " << x;
  // Bounds -20..20: x from -20 in steps of 0.2, 154 rows for 40 units.
  const double dy = 40.0 / 154;
  double x = -20;
  for (int i = 0; i <= 200; ++i, x += 0.2) {
    const int row = 164 - Round((x + 20) / dy);
    ASSERT_EQ(r.at(41 + 2 * i, row), 1) << "sample " << i;
    if (i != 100 && row - 4 != 87 && row - 4 > 10) {  // off the axes and the frame
      ASSERT_EQ(r.at(41 + 2 * i, row - 4), 0) << "above sample " << i;
    }
  }
  EXPECT_EQ(r.at(40, 164), 0) << "the first sample is at column 41";
}

TEST(CartesianPlot, NoLineCrossesThePoleOfOneOverX) {
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("1/x"));
  // Samples 99 and 101 (x = -0.2 and 0.2) stand at columns 239 and 243; the
  // columns between show only the axes.
  for (int y = 11; y <= 164; ++y) {
    if (y != 87) {
      ASSERT_EQ(r.at(240, y), 0) << y;
      ASSERT_EQ(r.at(242, y), 0) << y;
    }
  }
  EXPECT_EQ(r.at(239, 164 - Round(15 / (40.0 / 154))), 1) << "1/x = -5 at sample 99";
  EXPECT_EQ(r.at(243, 164 - Round(25 / (40.0 / 154))), 1) << "1/x = 5 at sample 101";
}

TEST(CartesianPlot, FixedScalingDrawsNewCurvesOverTheOldOnes) {
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x") + "F2 " + Typed("-x"));
  EXPECT_EQ(r.at(41, 164), 1) << "y = x at x = -20";
  EXPECT_EQ(r.at(41, 10 + 1), 0);
  EXPECT_EQ(r.at(441, 164), 1) << "y = -x at x = 20";
}

TEST(CartesianPlot, VariableScalingFindsTheRangeOfAConstant) {
  const Outcome r = RunPlotter(kCartesian + kBounds + "Right Esc F1 " + Typed("5") + kLetItRun);
  EXPECT_TRUE(r.Shows(538, 82, "4.000000"));
  EXPECT_TRUE(r.Shows(538, 91, "6.000000"));
  // Range 4..6 holds no zero: the horizontal axis lies on the bottom row.
  for (int x = 41; x <= 441; ++x) ASSERT_EQ(r.at(x, 87), 1) << x;
  EXPECT_EQ(r.at(100, 164), 1);
  EXPECT_EQ(r.at(100, 86), 0);
}

TEST(CartesianPlot, VariableScalingRedrawsEveryCurveAtACommonRange) {
  const Outcome r = RunPlotter(kCartesian + kBounds + "Right Esc F1 " + Typed("x*10") + kLetItRun +
                               "F2 " + Typed("x") + kLetItRun);
  EXPECT_TRUE(r.Shows(538, 82, "-200.000"));
  EXPECT_TRUE(r.Shows(538, 91, "200.0000"));
  const double dy = 400.0 / 154;
  EXPECT_EQ(r.at(41, 164), 1) << "y1 = -200 at the bottom";
  EXPECT_EQ(r.at(41, 164 - Round(180 / dy)), 1) << "y2 = -20, on the same scale";
  EXPECT_EQ(r.at(441, 164 - Round(220 / dy)), 1) << "y2 = 20";
}

TEST(CartesianPlot, EscStopsAVariableScalePlot) {
  const Outcome r =
      RunPlotter(kCartesian + kBounds + "Right Esc F1 " + Typed("x") + "Esc Down Enter");
  EXPECT_EQ(r.Delays(3000), 1) << "the interruption message";
  EXPECT_EQ(LitInGraphArea(r), 0);
  EXPECT_TRUE(r.Shows(8, 168, " Y1=x")) << "Y1 is disabled";
}

TEST(CartesianPlot, KeysOtherThanEscDoNotStopIt) {
  const Outcome r =
      RunPlotter(kCartesian + kBounds + "Right Esc F1 " + Typed("5") + "\"a\" Right " + kLetItRun);
  EXPECT_EQ(r.Delays(3000), 0);
  EXPECT_TRUE(r.Shows(538, 82, "4.000000"));
}

// The grid points as the grid puts them: point n at 2n degrees.
TEST(PolarPlot, TheGridCircleAxisAndRadiusLabel) {
  const Outcome r = RunPlotter(kPolar);
  for (const auto& [x, y] : {std::pair{412, 87}, {242, 19}, {72, 87}, {242, 155}})
    EXPECT_EQ(r.at(x, y), 1) << x << "," << y;
  EXPECT_EQ(r.at(412, 85), 1) << "point 1";
  EXPECT_EQ(r.at(248, 19), 1) << "point 44";
  EXPECT_EQ(r.at(242, 20), 0);
  for (int x = 242; x <= 410; ++x) ASSERT_EQ(r.at(x, 87), 1) << x;
  EXPECT_TRUE(r.Shows(390, 40, "R=2"));
  int lit = 0;
  for (int y = 11; y <= 164; ++y)
    for (int x = 40; x <= 442; ++x)
      lit += r.at(x, y) == 1 && y != 87 && !(x >= 390 && x < 414 && y >= 40 && y < 48);
  EXPECT_EQ(lit, 180 - 2) << "every grid point but the two on the axis row";
}

TEST(PolarPlot, RadiusOneIsAnEllipseHalfTheGrid) {
  const Outcome r = RunPlotter(kPolar + "Enter " + Typed("1"));
  // Rmax 2 on 85 half-columns: R = 1 is 42.5 half-columns and 34 rows.
  for (int n = 0; n < 180; ++n) {
    const double t = n * 2 * M_PI / 180;
    const int x = 2 * (121 + Round(42.5 * std::cos(t)));
    const int y = 87 - Round(0.8 * 42.5 * std::sin(t));
    ASSERT_EQ(r.at(x, y), 1) << "point " << n;
  }
  EXPECT_EQ(r.at(242, 87 - 30), 0) << "inside";
  EXPECT_EQ(r.at(242, 87 - 38), 0) << "outside";
}

TEST(PolarPlot, RadiusBeyondRmaxDrawsNothing) {
  const Outcome grid = RunPlotter(kPolar);
  const Outcome r = RunPlotter(kPolar + "Enter " + Typed("3"));
  for (int y = 11; y <= 164; ++y)
    for (int x = 40; x <= 442; ++x) ASSERT_EQ(r.at(x, y), grid.at(x, y)) << x << "," << y;
}

// Parametric plots from the Graph item: rows X and Y, then Esc plots.
std::string ParametricXY(const std::string& x, const std::string& y) {
  return "Enter Down Down Enter " + Typed(x) + "Down Enter " + Typed(y) + "Esc ";
}

TEST(ParametricPlot, ACircleOverTheWholeTurn) {
  // tmax 7: t runs from 0 to 7 in 200 steps, more than a whole turn.
  const Outcome r = RunPlotter(kParametric + kBounds + "Down Down " + Rep("Right", 5) +
                               "Esc Down " + ParametricXY("10*cos(t)", "10*sin(t)") + kLetItRun);
  int axis_row = 0;
  for (int y = 11; y <= 164; ++y)
    if (r.at(45, y) == 1) axis_row = y;
  ASSERT_NE(axis_row, 0);
  // Bounds -20..20: 10 units are 100 pixels across and 38.5 rows.
  int quadrants[4] = {};
  for (int y = 11; y <= 164; ++y)
    for (int x = 40; x <= 442; ++x) {
      if (r.at(x, y) != 1 || AxisPixel(x, y, 240, axis_row)) continue;
      const double u = (x - 240) / 100.0, v = (axis_row - y) / 38.5;
      ASSERT_NEAR(std::hypot(u, v), 1, 0.06) << x << "," << y;
      ++quadrants[(u < 0) + 2 * (v < 0)];
    }
  for (int q = 0; q < 4; ++q) EXPECT_GT(quadrants[q], 40) << q;
  EXPECT_EQ(r.Delays(3000), 0);
}

TEST(ParametricPlot, VariableScalingShowsTheExtentsFound) {
  const Outcome r = RunPlotter(kParametric + kBounds + "Right Esc Down " +
                               ParametricXY("10*cos(t)", "t") + kLetItRun);
  EXPECT_TRUE(r.Shows(538, 82, "-4.16146"));
  EXPECT_TRUE(r.Shows(538, 91, "10.00000"));
  EXPECT_TRUE(r.Shows(538, 100, "0.000000"));
  EXPECT_TRUE(r.Shows(538, 109, "2.000000"));
}

TEST(ParametricPlot, EscStopsItHalfWay) {
  const std::string circle = ParametricXY("10*cos(t)", "10*sin(t)");
  const Outcome full = RunPlotter(kParametric + circle + kLetItRun);
  const Outcome half = RunPlotter(kParametric + circle + "poll:100 Esc Enter");
  EXPECT_EQ(half.Delays(3000), 1);
  EXPECT_GT(LitInGraphArea(half), 0);
  EXPECT_LT(LitInGraphArea(half), LitInGraphArea(full));
  // X and Y are disabled; t1 and t2 stay as they were.
  EXPECT_TRUE(half.Shows(8, 184, "  X="));
  EXPECT_TRUE(half.Shows(8, 192, "  Y="));
}

}  // namespace
}  // namespace parta::plotter::testing

namespace parta::plotter::testing {
namespace {

// A point less than a step beyond the range is still drawn (a variable range
// aligned to the axes leaves the extreme points there), but not outside the
// graph area, where the Clear item could not take it away again.
TEST(GraphArea, CurvesStayInsideIt) {
  const Outcome par = RunPlotter(kParametric + kBounds + "Right Down Down " + Rep("Right", 5) +
                                 "Esc Down " + ParametricXY("cos(t)", "sin(t)") + kLetItRun);
  // At x = 20 the line is 0.2 above Ymax, less than a row's step.
  const Outcome cart = RunPlotter(kCartesian + "F1 " + Typed("x+0.2"));
  for (const Outcome* r : {&par, &cart}) {
    EXPECT_GT(LitInGraphArea(*r), 300);
    for (int y = 11; y <= 164; ++y) {  // between the frame's top and bottom lines
      ASSERT_EQ(r->at(39, y), 0) << y;
      ASSERT_EQ(r->at(443, y), 0) << y;
    }
    for (int x = 0; x < 470; ++x) ASSERT_EQ(r->at(x, 9), 0) << x;
  }
}

}  // namespace
}  // namespace parta::plotter::testing
