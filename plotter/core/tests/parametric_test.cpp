// The parametric curve: its scale (truncated where the Cartesian one rounds),
// the auxiliary functions, fixed and variable scaling and interruption by Esc.
#include "parta/plotter/parametric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "parta/plotter/cartesian.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::plotter {
namespace {

struct ScaleCase {
  const char* name;
  std::int16_t tmin, tmax, xmin, xmax, ymin, ymax;
  double dt;
  int axis_column, axis_row;
  double aligned_xmin, aligned_ymin;
};

PARTA_PRINTS_FIELDS(ScaleCase)

class ParametricScaleOf : public ::testing::TestWithParam<ScaleCase> {};

// Writes the six bounds, computes the scale and checks that alignment keeps 200 steps across and
// 154 down. In the Start case 20 of 40 units give 100 steps, so the column is 40 + 2 * 100 = 240,
// and the row is 164 - 77 = 87.
TEST_P(ParametricScaleOf, AlignsTheAxes) {
  const ScaleCase& c = GetParam();
  PlotterCore p;
  const std::int16_t values[] = {c.tmin, c.tmax, c.xmin, c.xmax, c.ymin, c.ymax};
  // The six bounds have to lie one after another from kTmin, in the order of the array.
  for (int k = 0; k < 6; ++k) p.bounds[kTmin + k] = values[k];
  ComputeParametricScale(p);
  EXPECT_DOUBLE_EQ(p.scale.first, c.tmin);
  EXPECT_DOUBLE_EQ(p.scale.step, c.dt);
  EXPECT_EQ(p.scale.axis_column, c.axis_column);
  EXPECT_EQ(p.scale.axis_row, c.axis_row);
  EXPECT_NEAR(p.scale.x.min, c.aligned_xmin, 1e-9);
  EXPECT_NEAR(p.scale.y.min, c.aligned_ymin, 1e-9);
  EXPECT_NEAR(p.scale.x.max, p.scale.x.min + 200 * p.scale.x.step, 1e-9);
  EXPECT_NEAR(p.scale.y.max, p.scale.y.min + 154 * p.scale.y.step, 1e-9);
}

// With bounds 1 to 4 zero lies outside the range, so SevenTurns expects the axes at the lower left
// edge, 40 and 164, and unchanged minima.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ParametricScaleOf,
    ::testing::Values(ScaleCase{"Start", 0, 2, -20, 20, -20, 20, 0.01, 240, 87, -20, -20},
                      ScaleCase{"SevenTurns", 0, 7, 1, 4, 1, 4, 0.035, 40, 164, 1, 1},
                      // Column 40 + 2r where the Cartesian axis is at 41 + 2d; the row
                      // truncates 102.67 to 102 where the Cartesian one rounds to 103.
                      ScaleCase{"Truncated", -1, 1, -1, 2, -2, 1, 0.01, 172, 62, -0.99,
                                -102 * 3 / 154.0}),
    parta::testing::CaseName());

TEST(ParametricScale, DiffersFromTheCartesianOne) {
  PlotterCore p;
  p.bounds[kXmin] = p.bounds[kParXmin] = -1;
  p.bounds[kXmax] = p.bounds[kParXmax] = 2;
  p.bounds[kYmin] = p.bounds[kParYmin] = -2;
  p.bounds[kYmax] = p.bounds[kParYmax] = 1;
  ComputeCartesianScale(p);
  const PlotScale cartesian = p.scale;
  ComputeParametricScale(p);
  EXPECT_EQ(cartesian.axis_column, p.scale.axis_column + 1);
  EXPECT_EQ(cartesian.axis_row, p.scale.axis_row - 1);
}

// Gives a core with X and Y compiled and t1 and t2 left out. The check is an EXPECT because ASSERT
// macros can't be used in a function that returns a value.
PlotterCore WithCurve(const char* x, const char* y, std::int16_t tmax) {
  PlotterCore p;
  p.bounds[kTmax] = tmax;
  p.Slot(kSlotX).text = x;
  p.Slot(kSlotY).text = y;
  EXPECT_TRUE(p.Compile(kSlotX).ok && p.Compile(kSlotY).ok);
  return p;
}

TEST(ParametricPlot, CircleOnFixedBounds) {
  PlotterCore p = WithCurve("cos(t)", "sin(t)", 7);
  // Sets all four bounds in one pass: the minima have odd indices and get -2, the maxima even ones
  // and get 2.
  for (int k = kParXmin; k <= kParYmax; ++k) p.bounds[k] = k % 2 ? -2 : 2;
  const PlotOutcome outcome = PlotParametric(p, [] { return false; });
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_EQ(outcome.samples, 201);
  EXPECT_NEAR(p.samples[4][200], 7, 1e-12);  // 200 steps of 0.035
  EXPECT_NEAR(p.samples[4][1], 0.035, 1e-15);
  // t = 0: (1, 0) lies 150 half-columns right of Xmin = -2, on the axis row 87.
  EXPECT_EQ(p.screen.curve[0].half_column, 170);
  EXPECT_EQ(p.screen.curve[0].row, 87);
  EXPECT_EQ(ParametricSegment(p, 1)->x1, 340);
  for (int i = 1; i < kSampleCount; ++i) {
    const auto segment = ParametricSegment(p, i);
    ASSERT_TRUE(segment) << i;
    // At 200 / 4 = 50 half-columns and 154 / 4 = 38.5 rows per unit, each point must lie near
    // radius 1. One half-column is 0.02 and one row about 0.026, so 0.03 allows for whole-pixel
    // positions.
    EXPECT_NEAR(std::hypot((segment->x2 / 2 - 120) / 50.0, (87 - segment->y2) / 38.5), 1, 0.03);
  }
}

// The values of t1 and t2 feed X and Y, and t2 may itself use t1: X = 3t, and Y = (3t + 1) - 3t =
// 1.
TEST(ParametricPlot, AuxiliaryFunctionsFeedXAndY) {
  PlotterCore p = WithCurve("t1", "t2-t1", 2);
  p.Slot(kSlotT1).text = "t*3";
  p.Slot(kSlotT2).text = "t1+1";
  ASSERT_TRUE(p.Compile(kSlotT1).ok && p.Compile(kSlotT2).ok);
  PlotParametric(p, {});
  EXPECT_DOUBLE_EQ(p.samples[2][100], 3 * p.samples[4][100]);
  EXPECT_DOUBLE_EQ(p.samples[3][100], 1);

  p.Slot(kSlotT2).enabled = false;  // a disabled t2 is undefined, and so is Y
  PlotParametric(p, {});
  EXPECT_EQ(p.Valid(kSlotT2).count(), 0u);
  EXPECT_EQ(p.Valid(kSlotY).count(), 0u);
  EXPECT_EQ(p.Valid(kSlotX).count(), 201u);
  EXPECT_FALSE(ParametricSegment(p, 10));
  EXPECT_NE(p.screen.curve[10].half_column, kNotDrawn);
}

TEST(ParametricPlot, FixedPlotStopsOnEsc) {
  PlotterCore p = WithCurve("t", "t", 2);
  int polls = 0;
  const PlotOutcome outcome = PlotParametric(p, [&] { return ++polls == 1; });
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_EQ(outcome.samples, 2);  // sample 0, and sample 1 of the pass that read Esc
  EXPECT_FALSE(p.Slot(kSlotX).enabled);
  EXPECT_FALSE(p.Slot(kSlotY).enabled);
  EXPECT_EQ(p.Valid(kSlotX).count(), 2u);
}

TEST(ParametricVariable, RangesFromTheValues) {
  PlotterCore p = WithCurve("cos(t)*10", "sin(t)*3", 7);
  p.scale_modes[2] = ScaleMode::Variable;
  p.needs_clear = false;
  PlotParametric(p, {});
  EXPECT_TRUE(p.needs_clear);
  // The minimum is only near -10 because no sample falls on pi: the closest is 90 * 0.035 = 3.15,
  // while cos(0) gives the maximum exactly.
  EXPECT_NEAR(p.parametric_x.min, -10, 1e-3);
  EXPECT_DOUBLE_EQ(p.parametric_x.max, 10);
  EXPECT_NEAR(p.parametric_y.min, -3, 1e-3);
  EXPECT_NEAR(p.parametric_y.max, 3, 1e-3);
  EXPECT_EQ(p.scale.x.from, p.parametric_x.min);
  for (int i = 1; i < kSampleCount; ++i) {
    const auto segment = ParametricSegment(p, i);
    ASSERT_TRUE(segment) << i;
    // These limits are the frame around the graph area, which a point up to one step past the
    // range may touch.
    EXPECT_GE(segment->x2, 38);
    EXPECT_LE(segment->x2, 444);
    EXPECT_GE(segment->y2, 10);
    EXPECT_LE(segment->y2, 165);
  }
}

// A constant gives a range of zero width, which would make the step zero, so each end moves out by
// 1: 2 becomes 1 to 3.
TEST(ParametricVariable, ConstantsAreMovedApart) {
  PlotterCore p = WithCurve("2", "-3", 2);
  p.scale_modes[2] = ScaleMode::Variable;
  PlotParametric(p, {});
  EXPECT_EQ(p.parametric_x.min, 1);
  EXPECT_EQ(p.parametric_x.max, 3);
  EXPECT_EQ(p.parametric_y.min, -4);
  EXPECT_EQ(p.parametric_y.max, -2);
}

TEST(ParametricVariable, EscLeavesThePositionsAlone) {
  PlotterCore p = WithCurve("t", "t", 2);
  p.scale_modes[2] = ScaleMode::Variable;
  int polls = 0;
  const PlotOutcome outcome = PlotParametric(p, [&] { return ++polls == 3; });
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_EQ(outcome.samples, 3);
  // Positions need the final range, which an interrupted pass doesn't find, so the screen table
  // keeps its initial marks.
  EXPECT_EQ(p.screen.curve[0].row, kNotDrawn);
  // Enabled again so that a disabled slot can't be what stops the redraw; the interruption alone
  // has to.
  p.Slot(kSlotX).enabled = p.Slot(kSlotY).enabled = true;
  RedrawParametricTables(p);  // not after an interrupted plot
  EXPECT_EQ(p.screen.curve[0].row, kNotDrawn);
}

}  // namespace
}  // namespace parta::plotter
