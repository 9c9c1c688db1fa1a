// The analysis cursor: where it starts, its limits and cyclic moves, the
// values it shows and the picture it leaves behind.
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "plotter_session.h"

namespace parta::plotter::testing {
namespace {

const std::string kAnalysis = "Down Enter ";  // from the Graph item on the menu

struct Move {
  const char* name;
  std::string keys;  // after the cursor started
  int k;             // the sample it stands on
};

// Cartesian bounds -20..20: it starts at the sample under the vertical axis.
PARTA_PRINTS_FIELDS(Move)

class CartesianCursor : public ::testing::TestWithParam<Move> {};

TEST_P(CartesianCursor, StopsAtItsLimits) {
  const Move& m = GetParam();
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x") + kAnalysis + m.keys);
  EXPECT_TRUE(MarkerAt(r, 41 + 2 * m.k, 87)) << "the marker on the axis";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CartesianCursor,
    ::testing::Values(Move{"StartsUnderTheAxis", "", 100}, Move{"Right", "Right", 101},
                      Move{"Left", "Left Left", 98}, Move{"CtrlRight", "Ctrl+Right", 110},
                      Move{"CtrlRightFrom190To200", Rep("Ctrl+Right", 10), 200},
                      Move{"CtrlRightFrom191Nothing", Rep("Ctrl+Right", 9) + "Right Ctrl+Right",
                           191},
                      Move{"RightAt200Nothing", Rep("Ctrl+Right", 10) + "Right", 200},
                      Move{"CtrlLeftFrom10To0", Rep("Ctrl+Left", 10), 0},
                      Move{"CtrlLeftFrom9Nothing", Rep("Ctrl+Left", 9) + "Left Ctrl+Left", 9},
                      Move{"LeftAt0Nothing", Rep("Ctrl+Left", 10) + "Left", 0},
                      Move{"OtherKeysIgnored", "Up \"x\" Enter Right", 101}),
    parta::testing::CaseName{});

TEST(CartesianCursor, StartsAtTheLeftEdgeWithoutAZeroInRange) {
  // Xmin 1, Xmax 20: the axis is at the left edge, column 41; x steps by 0.095.
  const Outcome r = RunPlotter(kCartesian + "Up Enter Down " + Rep("Right", 21) + "Esc Down F1 " +
                               Typed("x") + kAnalysis + "Right");
  EXPECT_TRUE(MarkerAt(r, 43, 87));
  EXPECT_TRUE(r.Shows(506, 134, "1.095000"));
}

TEST(CartesianCursor, ShowsTheValuesAndMarksEachEnabledCurve) {
  // Y1 = x, Y2 = sqrt(x) undefined left of 0, Y3 never plotted.
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x") + "F2 " + Typed("sqrt(x)") +
                               kAnalysis + "Ctrl+Right Ctrl+Left Ctrl+Left");
  EXPECT_TRUE(r.Shows(478, 134, " X="));
  EXPECT_TRUE(r.Shows(506, 134, "-2.00000"));
  EXPECT_TRUE(r.Shows(478, 145, "Y1="));
  EXPECT_TRUE(r.Shows(506, 145, "-2.00000"));
  EXPECT_TRUE(r.Shows(478, 156, "Y2="));
  EXPECT_TRUE(r.Shows(506, 156, "********"));
  EXPECT_TRUE(r.Shows(478, 167, "Y3="));
  EXPECT_TRUE(r.Shows(506, 167, "        "));
  EXPECT_TRUE(r.Shows(35, 0, "Стрелки ВЛЕВО/ВПРАВО -> шаг1. Стрелки+Ctrl -> шаг10"));
  const int row = 164 - 8;  // y1 = -2 at 3.85 rows a unit
  EXPECT_TRUE(MarkerAt(r, 41 + 2 * 90, 87));
  EXPECT_TRUE(MarkerAt(r, 41 + 2 * 90, row - 69));
  EXPECT_EQ(r.at(474, 126), 1) << "the box";
}

TEST(CartesianCursor, LeavesThePictureAsItWas) {
  const std::string plot = kCartesian + "F1 " + Typed("x") + "F2 " + Typed("sin(x)*5");
  const Outcome before = RunPlotter(plot + "Down");
  const Outcome after =
      RunPlotter(plot + kAnalysis + Rep("Right", 7) + Rep("Ctrl+Left", 4) + "Esc");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x >= 482 && y >= 10 && y < 64) continue;  // the menu cursor moved
      ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
    }
}

TEST(CartesianCursor, NothingToAnalyseShowsNoBox) {
  const Outcome r = RunPlotter(kCartesian + kAnalysis + "Down");
  EXPECT_EQ(r.at(474, 126), 0);
  EXPECT_TRUE(r.Shows(482, 28, " Очистка ", true)) << "back in the menu";
}

// The polar cursor walks the 180 samples round.
class PolarCursor : public ::testing::TestWithParam<Move> {};

TEST_P(PolarCursor, MovesCyclically) {
  const Move& m = GetParam();
  const Outcome r = RunPlotter(kPolar + "Enter " + Typed("1") + kAnalysis + m.keys);
  char degrees[16];
  std::snprintf(degrees, sizeof degrees, "%.6f", 2.0 * m.k);
  EXPECT_TRUE(r.Shows(506, 134, std::string(degrees).substr(0, 8)));
  EXPECT_TRUE(r.Shows(506, 156, "1.000000")) << "R";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PolarCursor,
    ::testing::Values(Move{"StartsAtZero", "", 0}, Move{"LeftAtZeroTo179", "Left", 179},
                      Move{"CtrlLeftAt5To175", Rep("Right", 5) + "Ctrl+Left", 175},
                      Move{"RightAt179ToZero", "Left Right", 0},
                      Move{"CtrlRightRound", Rep("Ctrl+Right", 19), 10}),
    parta::testing::CaseName{});

TEST(PolarCursor, MarksTheCurveAndTheGridPoint) {
  const Outcome r = RunPlotter(kPolar + "Enter " + Typed("1") + kAnalysis + Rep("Ctrl+Right", 4) +
                               Rep("Right", 5));
  // Point 45 (90 degrees): the curve at 34 rows above the centre, the grid at row 19.
  EXPECT_TRUE(MarkerAt(r, 242, 87 - 34));
  EXPECT_TRUE(MarkerAt(r, 242, 19));
  EXPECT_TRUE(r.Shows(478, 134, " a="));
  EXPECT_TRUE(r.Shows(506, 134, "90.00000"));
  EXPECT_TRUE(r.Shows(478, 145, " t="));
  EXPECT_TRUE(r.Shows(506, 145, "1.570796"));
}

TEST(PolarCursor, UndefinedPointsShowStars) {
  const Outcome r = RunPlotter(kPolar + "Enter " + Typed("ln(t)") + kAnalysis);
  EXPECT_TRUE(r.Shows(478, 156, " R="));
  EXPECT_TRUE(r.Shows(506, 156, "********"));
  EXPECT_TRUE(r.Shows(478, 167, " X="));
  EXPECT_TRUE(r.Shows(506, 167, "********"));
  EXPECT_TRUE(r.Shows(478, 178, " Y="));
  EXPECT_TRUE(r.Shows(506, 178, "********"));
}

std::string ParametricCircle() {
  return kParametric + "Enter Down Down Enter " + Typed("cos(t)") + "Down Enter " +
         Typed("sin(t)") + "Esc " + kLetItRun;
}

class ParametricCursor : public ::testing::TestWithParam<Move> {};

// tmin 0, tmax 2: sample k is at t = k / 100.
TEST_P(ParametricCursor, MovesCyclicallyOverTwoHundred) {
  const Move& m = GetParam();
  const Outcome r = RunPlotter(ParametricCircle() + kAnalysis + m.keys);
  char t[16];
  std::snprintf(t, sizeof t, "%.6f", m.k / 100.0);
  EXPECT_TRUE(r.Shows(506, 134, t));
  EXPECT_TRUE(r.Shows(506, 145, "********")) << "t1 is not used";
}

INSTANTIATE_TEST_SUITE_P(Moves, ParametricCursor,
                         ::testing::Values(Move{"StartsAtZero", "", 0},
                                           Move{"LeftAtZeroTo199", "Left", 199},
                                           Move{"RightAt199ToZero", "Left Right", 0},
                                           Move{"CtrlLeftAtZeroTo190", "Ctrl+Left", 190}),
                         parta::testing::CaseName{});

TEST(ParametricCursor, RedrawsTheCurveAndMarksItsPoint) {
  const Outcome r = RunPlotter(ParametricCircle() + "Down Down Enter Up Enter");
  // Cleared, then the cursor's own redraw: axes and the curve again.
  EXPECT_GT(LitInGraphArea(r), 400);
  // t = 0: (1, 0) is 10 pixels right of the axis column 240.
  EXPECT_TRUE(MarkerAt(r, 250, 87));
  EXPECT_TRUE(r.Shows(478, 167, " X="));
  EXPECT_TRUE(r.Shows(506, 167, "1.000000"));
}

}  // namespace
}  // namespace parta::plotter::testing
