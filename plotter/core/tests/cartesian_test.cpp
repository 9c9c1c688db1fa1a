// Curves y = f(x): the scale for chosen bounds, the samples by repeated
// addition, screen rows, gaps, variable scaling and its interruption.
#include "parta/plotter/cartesian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "parta/plotter/value_text.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::plotter {
namespace {

// The expected scale for one set of bounds. The first sample can differ from xmin, and
// aligned_ymin from ymin, because zero is moved onto a whole sample and a whole row.
struct ScaleCase {
  const char* name;
  std::int16_t xmin, xmax, ymin, ymax;
  double step, first;
  int axis_column, axis_row;
  double aligned_ymin;
};

PARTA_PRINTS_FIELDS(ScaleCase)

class CartesianScaleOf : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CartesianScaleOf, AlignsTheAxes) {
  const ScaleCase& c = GetParam();
  PlotterCore p;
  p.bounds[kXmin] = c.xmin;
  p.bounds[kXmax] = c.xmax;
  p.bounds[kYmin] = c.ymin;
  p.bounds[kYmax] = c.ymax;
  ComputeCartesianScale(p);
  EXPECT_DOUBLE_EQ(p.scale.step, c.step);
  EXPECT_NEAR(p.scale.first, c.first, 1e-12);
  EXPECT_EQ(p.scale.axis_column, c.axis_column);
  EXPECT_EQ(p.scale.axis_row, c.axis_row);
  // Aligning zero shifts both ends alike and keeps the height of 154 steps: in RowRounded the
  // range -2 to 1 becomes about -2.006 to 0.994.
  EXPECT_NEAR(p.scale.y.min, c.aligned_ymin, 1e-9);
  EXPECT_NEAR(p.scale.y.max, p.scale.y.min + 154 * p.scale.y.step, 1e-9);
  EXPECT_DOUBLE_EQ(p.scale.y.step, (c.ymax - c.ymin) / 154.0);
}

// Sample n lies in column 41 + 2n, and the lowest row is 164. For Start, zero is sample 100 and 77
// rows up, which gives column 241 and row 87. Without a zero in the range the axes go to the left
// and bottom edges, as in NoZero.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CartesianScaleOf,
    ::testing::Values(
        ScaleCase{"Start", -20, 20, -20, 20, 0.2, -20, 241, 87, -20},
        ScaleCase{"NoZero", 1, 4, 1, 4, 0.015, 1, 41, 164, 1},
        // x = 0 falls on sample 66; the samples run from -0.99 to 2.01.
        ScaleCase{"ZeroInside", -1, 2, -1, 2, 0.015, -0.99, 173, 113, -51 * 3 / 154.0},
        // The axis row is rounded: 102.67 rows below zero gives 103.
        ScaleCase{"RowRounded", -1, 2, -2, 1, 0.015, -0.99, 173, 61, -103 * 3 / 154.0},
        ScaleCase{"ZeroAtLeft", 0, 10, 0, 10, 0.05, 0, 41, 164, 0},
        ScaleCase{"ZeroAtRight", -10, 0, -10, 0, 0.05, -10, 441, 10, -10}),
    parta::testing::CaseName());

// A core with one compiled formula and otherwise its starting state. The check is an EXPECT
// because ASSERT macros can't be used in a function that returns a value.
PlotterCore WithFormula(int function, const std::string& text) {
  PlotterCore p;
  p.Slot(function).text = text;
  EXPECT_TRUE(p.Compile(function).ok) << text;
  return p;
}

TEST(CartesianPlot, SamplesByRepeatedAddition) {
  PlotterCore p = WithFormula(0, "x");
  p.bounds[kXmin] = -1;
  p.bounds[kXmax] = 2;
  const PlotOutcome outcome = PlotCartesian(p, 0, {});
  EXPECT_FALSE(outcome.interrupted);
  // The comparison is exact, so the plot must add the step just as this loop does; computing first
  // + i * step may round differently.
  double x = -0.99;
  for (int i = 0; i < kSampleCount; ++i) {
    EXPECT_EQ(p.samples[3][static_cast<std::size_t>(i)], x) << i;
    EXPECT_EQ(p.samples[0][static_cast<std::size_t>(i)], x) << i;
    x += 0.015;
  }
  // Alignment moves the last sample past Xmax = 2: -0.99 + 200 * 0.015 = 2.01.
  EXPECT_NEAR(p.samples[3][200], 2.01, 1e-9);
  EXPECT_EQ(p.Valid(0).count(), 201u);
}

TEST(CartesianPlot, LineOnTheStartBounds) {
  PlotterCore p = WithFormula(1, "x/4");
  PlotCartesian(p, 1, {});
  // y = x/4 from -5 to 5: rows 164 - nearest((y + 20) / (40 / 154)).
  EXPECT_EQ(p.screen.rows[1][0], 164 - 58);
  // x is about 0 here, and 20 / (40 / 154) = 77 rows above the bottom is the axis row.
  EXPECT_EQ(p.screen.rows[1][100], 87);
  EXPECT_EQ(p.screen.rows[1][200], 164 - 96);
  // Segment n runs from sample n - 1 to sample n, two columns apart, so 1 and 200 are the first
  // and last.
  EXPECT_EQ(CartesianSegment(p, 1, 1), (Segment{41, 106, 43, p.screen.rows[1][1]}));
  EXPECT_EQ(CartesianSegment(p, 1, 200), (Segment{439, p.screen.rows[1][199], 441, 68}));
  EXPECT_FALSE(CartesianSegment(p, 1, 0));
  EXPECT_FALSE(CartesianSegment(p, 0, 1));  // Y1 was never computed
}

TEST(CartesianPlot, NoLineAcrossThePole) {
  PlotterCore p = WithFormula(0, "1/x");
  PlotCartesian(p, 0, {});
  EXPECT_GT(p.screen.rows[0][100], kLastDrawable);  // x is within 1e-13 of 0
  // Both segments touch sample 100, so one point that can't be drawn opens the gap on either side
  // of the pole.
  EXPECT_FALSE(CartesianSegment(p, 0, 100));
  EXPECT_FALSE(CartesianSegment(p, 0, 101));
  EXPECT_TRUE(CartesianSegment(p, 0, 99));  // x = -0.4 to -0.2: y = -2.5 to -5
  EXPECT_TRUE(CartesianSegment(p, 0, 102));
}

// Ymax itself is row 10. For 20.2, 40.2 / (40 / 154) = 154.77 rounds to 155, one row higher; the
// limit of one step lies at about 20.26.
TEST(CartesianPlot, OneStepOutsideTheRangeIsStillDrawn) {
  PlotterCore p = WithFormula(0, "20.2+x*0");
  p.bounds[kYmax] = 20;
  PlotCartesian(p, 0, {});
  // dy = 40 / 154: 20.2 is within one step above Ymax, 20.3 is not.
  EXPECT_EQ(p.screen.rows[0][5], 9);
  p.Slot(0).text = "20.3+x*0";
  ASSERT_TRUE(p.Compile(0).ok);
  PlotCartesian(p, 0, {});
  EXPECT_EQ(p.screen.rows[0][5], kNotDrawn);
}

// A curve reads the samples the other functions stored earlier, so the plotting order matters: Y1
// = x must come before Y2 = 2x, and both before the third, which is 2x + x.
TEST(CartesianPlot, FunctionsSeeTheOthersButNotThemselves) {
  PlotterCore p = WithFormula(0, "x");
  p.Slot(1).text = "y1*2";
  p.Slot(2).text = "y2+y1";
  ASSERT_TRUE(p.Compile(1).ok && p.Compile(2).ok);
  PlotCartesian(p, 0, {});
  PlotCartesian(p, 1, {});
  PlotCartesian(p, 2, {});
  EXPECT_DOUBLE_EQ(p.samples[1][50], 2 * p.samples[3][50]);
  EXPECT_DOUBLE_EQ(p.samples[2][50], 3 * p.samples[3][50]);

  // A formula naming its own function finds it undefined at each sample, so old values of Y1 must
  // not leak into the new ones.
  p.Slot(0).text = "y1+1";
  ASSERT_TRUE(p.Compile(0).ok);
  PlotCartesian(p, 0, {});
  EXPECT_EQ(p.Valid(0).count(), 0u);
  EXPECT_EQ(p.Valid(1).count(), 201u);  // Y2 keeps what it last computed
}

// Each new core starts the same random sequence. The first core plots twice, so its samples come
// from further along and differ from those of a core that plotted once.
TEST(CartesianPlot, RandomCurveIsTheSameInEveryRun) {
  PlotterCore first = WithFormula(0, "rnd(10)+rnd(x)");
  PlotterCore second = WithFormula(0, "rnd(10)+rnd(x)");
  PlotCartesian(first, 0, {});
  PlotCartesian(first, 0, {});  // the generator goes on within a run
  PlotCartesian(second, 0, {});
  PlotterCore third = WithFormula(0, "rnd(10)+rnd(x)");
  PlotCartesian(third, 0, {});
  EXPECT_EQ(second.samples[0], third.samples[0]);
  EXPECT_NE(first.samples[0], second.samples[0]);
}

TEST(CartesianVariable, ConstantGetsExtentsOneEachWay) {
  PlotterCore p = WithFormula(0, "5");
  p.scale_modes[0] = ScaleMode::Variable;
  // Cleared first, so that finding it set afterwards shows that the plot asked for the redraw.
  p.needs_clear = false;
  const PlotOutcome outcome = PlotCartesian(p, 0, [] { return false; });
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_EQ(outcome.samples, 201);
  EXPECT_EQ(p.extents[0].min, 4);
  EXPECT_EQ(p.extents[0].max, 6);
  EXPECT_TRUE(p.needs_clear);
  EXPECT_EQ(ValueText(p.scale.y.from), "4.000000");
  EXPECT_EQ(ValueText(p.scale.y.to), "6.000000");
  // Zero lies outside 4 to 6, so the axis goes to the bottom row. The constant 5 is in the middle,
  // 77 of 154 rows up, at row 87.
  EXPECT_EQ(p.scale.axis_row, 164);
  EXPECT_EQ(p.screen.rows[0][0], 87);
}

// Y1 spans -20 to 20 and Y2 spans 0 to 400, so the common range is -20 to 400. The second plot
// must also move Y1: its end value 20 was at the top when plotted alone, and now lies about 139
// rows below 400.
TEST(CartesianVariable, CommonRangeOfTheEnabledFunctions) {
  PlotterCore p = WithFormula(0, "x");
  p.Slot(1).text = "x*x";
  ASSERT_TRUE(p.Compile(1).ok);
  p.scale_modes[0] = ScaleMode::Variable;
  PlotCartesian(p, 0, {});
  PlotCartesian(p, 1, {});
  EXPECT_DOUBLE_EQ(p.scale.y.from, -20);
  EXPECT_DOUBLE_EQ(p.scale.y.to, 400);
  // Both curves' rows were recomputed at the common scale.
  EXPECT_EQ(p.screen.rows[0][200], 164 - Nearest((20 - p.scale.y.min) / p.scale.y.step));
  EXPECT_EQ(p.screen.rows[1][200], 164 - Nearest((400 - p.scale.y.min) / p.scale.y.step));
}

// At the ends the values reach about -2e8 and 2e8, past both limits. The limits are the lowest and
// highest whole numbers that fit the eight characters of ValueText.
TEST(CartesianVariable, ExtentsClampedToWhatCanBeShown) {
  PlotterCore p = WithFormula(0, "x*1e7");
  p.scale_modes[0] = ScaleMode::Variable;
  PlotCartesian(p, 0, {});
  EXPECT_EQ(p.extents[0].min, -9999999);
  EXPECT_EQ(p.extents[0].max, 99999999);
}

// With no defined sample there are no extents to scale by, so the range ends must hold something
// ValueText shows as undefined.
TEST(CartesianVariable, NoDefinedPointDrawsNothing) {
  PlotterCore p = WithFormula(0, "ln(-1)");
  p.scale_modes[0] = ScaleMode::Variable;
  PlotCartesian(p, 0, {});
  EXPECT_EQ(ValueText(p.scale.y.from), kUndefinedText);
  EXPECT_EQ(ValueText(p.scale.y.to), kUndefinedText);
  for (int i = 1; i < kSampleCount; ++i) EXPECT_FALSE(CartesianSegment(p, 0, i));
}

TEST(CartesianVariable, EscStopsAfterTheSampleOfItsPass) {
  PlotterCore p = WithFormula(2, "x");
  // The function plotted is number 2, yet entry 0 decides its mode: the index is not that of the
  // function.
  p.scale_modes[0] = ScaleMode::Variable;
  int polls = 0;
  // The poll comes after its sample is stored: stopping at the fifth poll leaves five valid
  // samples, not four. The stopped formula is also disabled.
  const PlotOutcome outcome = PlotCartesian(p, 2, [&] { return ++polls == 5; });
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_EQ(polls, 5);
  EXPECT_EQ(outcome.samples, 5);
  EXPECT_EQ(p.Valid(2).count(), 5u);
  EXPECT_FALSE(p.Slot(2).enabled);
  EXPECT_FALSE(p.not_interrupted);
}

// The callback asks to stop at once, but with a fixed scale the curve is still computed to its
// last sample.
TEST(CartesianFixed, IsNotInterruptible) {
  PlotterCore p = WithFormula(0, "x");
  const PlotOutcome outcome = PlotCartesian(p, 0, [] { return true; });
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_EQ(p.Valid(0).count(), 201u);
}

// Equal bounds make both steps 0, so finding a row by division would give 0 / 0. The axes take the
// left and bottom edges and the curve stays undrawn.
TEST(CartesianScale, EqualBoundsGiveNoDivisionByZero) {
  PlotterCore p;
  p.bounds[kXmin] = p.bounds[kXmax] = 0;
  p.bounds[kYmin] = p.bounds[kYmax] = 0;
  p.Slot(0).text = "x";
  ASSERT_TRUE(p.Compile(0).ok);
  PlotCartesian(p, 0, {});
  EXPECT_EQ(p.scale.axis_column, 41);
  EXPECT_EQ(p.scale.axis_row, 164);
  EXPECT_EQ(p.screen.rows[0][7], kNotDrawn);
}

}  // namespace
}  // namespace parta::plotter
