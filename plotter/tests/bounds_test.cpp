// The bounds panel: stepping with wrap-around, the scaling mode, and the
// check of the bounds on Esc.
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "plotter_session.h"

namespace parta::plotter::testing {
namespace {

// From a work screen's menu: the Bounds item.
const std::string kBounds = "Up Enter ";

struct Step {
  const char* name;
  std::string system;  // keys into the work screen
  std::string keys;    // inside the panel
  int row;             // the panel row to look at
  const char* shown;
};

PARTA_PRINTS_FIELDS(Step)

class BoundsStep : public ::testing::TestWithParam<Step> {};

TEST_P(BoundsStep, ShowsTheSteppedBound) {
  const Step& s = GetParam();
  const Outcome r = RunPlotter(s.system + kBounds + s.keys);
  EXPECT_TRUE(r.Shows(538, 55 + 9 * s.row, s.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BoundsStep,
    ::testing::Values(
        Step{"RightIncreases", kCartesian, "Down Right", 1, "-19"},
        Step{"LeftDecreases", kCartesian, "Down Down Left Left", 2, " 18"},
        Step{"PastTheTopToTheBottom", kCartesian, "Down Down " + Rep("Right", 31), 2, "-50"},
        Step{"PastTheBottomToTheTop", kCartesian, "Down " + Rep("Left", 31), 1, " 50"},
        Step{"UpFromTheModeRowToTheLastBound", kCartesian, "Up Right", 4, " 21"},
        Step{"DownFromTheLastBoundToTheModeRow", kCartesian, Rep("Down", 5) + "Down Right", 1,
             "-19"},
        Step{"RmaxBelowOneToNinetyNine", kPolar, "Down Left Left", 1, " 99"},
        Step{"RmaxAboveNinetyNineToOne", kPolar, "Down " + Rep("Right", 98), 1, "  1"},
        Step{"ParametricTmax", kParametric, "Down Down Right", 2, "  3"},
        Step{"ParametricYmaxLast", kParametric, "Up Left", 6, " 19"}),
    parta::testing::CaseName{});

TEST(BoundsPanel, TheHighlightWalksTheRows) {
  const Outcome r = RunPlotter(kCartesian + kBounds + "Down Down");
  EXPECT_TRUE(r.Shows(482, 55, " постоянные "));
  EXPECT_TRUE(r.Shows(482, 73, " Xmax ", true));
  EXPECT_TRUE(RunPlotter(kCartesian + kBounds).Shows(482, 55, " постоянные ", true));
}

TEST(BoundsPanel, VariableScalingHidesTheYBounds) {
  const Outcome r = RunPlotter(kCartesian + kBounds + "Right");
  EXPECT_TRUE(r.Shows(482, 55, " переменные ", true));
  EXPECT_TRUE(r.Shows(538, 64, "-20"));
  EXPECT_TRUE(r.Shows(538, 73, " 20"));
  EXPECT_TRUE(r.Shows(482, 82, " Ymin "));
  EXPECT_TRUE(r.Shows(538, 82, "   "));
  EXPECT_TRUE(r.Shows(538, 91, "   "));
  // Only Xmin and Xmax are walked now.
  EXPECT_TRUE(RunPlotter(kCartesian + kBounds + "Right Up").Shows(482, 73, " Xmax ", true));
  // The polar system is always fixed.
  EXPECT_TRUE(RunPlotter(kPolar + kBounds + "Right").Shows(482, 55, " постоянные ", true));
}

struct Check {
  const char* name;
  std::string system;
  std::string keys;  // inside the panel, before Esc
  bool valid;
};

PARTA_PRINTS_FIELDS(Check)

class BoundsCheck : public ::testing::TestWithParam<Check> {};

// Valid bounds leave the panel (the next key walks the menu); invalid ones
// show the message for three seconds and keep it open.
TEST_P(BoundsCheck, EscLeavesOnlyWithValidBounds) {
  const Check& c = GetParam();
  const Outcome r = RunPlotter(c.system + kBounds + c.keys + " Esc Down");
  EXPECT_EQ(r.Delays(3000), c.valid ? 0 : 1);
  if (c.valid)
    EXPECT_FALSE(r.Shows(482, 46, " Границы ", true));
  else
    EXPECT_TRUE(r.Shows(482, 46, " Границы ", true));
}

const std::string kXminUpTo20 = "Down " + Rep("Right", 40);
const std::string kYminUpTo20 = "Down Down Down " + Rep("Right", 40);

INSTANTIATE_TEST_SUITE_P(
    Bounds, BoundsCheck,
    ::testing::Values(
        Check{"StartBounds", kCartesian, "", true},
        Check{"XminEqualsXmax", kCartesian, kXminUpTo20, false},
        Check{"XminAboveXmax", kCartesian, kXminUpTo20 + " Right", false},
        Check{"YminEqualsYmax", kCartesian, kYminUpTo20, false},
        Check{"YminEqualsYmaxWithVariableScaling", kCartesian, kYminUpTo20 + " Up Up Up Right",
              true},
        Check{"XminEqualsXmaxWithVariableScaling", kCartesian, "Right " + kXminUpTo20, false},
        Check{"PolarAlways", kPolar, "Down Left Left", true},
        Check{"TminEqualsTmax", kParametric, "Down Right Right", false},
        Check{"TminEqualsTmaxWithVariableScaling", kParametric, "Right Down Right Right", false},
        Check{"ParametricXEqual", kParametric, "Down Down Down " + Rep("Right", 40), false},
        Check{"ParametricYEqualWithVariableScaling", kParametric,
              "Up Up " + Rep("Right", 40) + " Up Up Up Up Up Right", true}),
    parta::testing::CaseName{});

TEST(BoundsPanel, TheErrorMessageStandsOnTheMessageLine) {
  const Outcome r = RunPlotter(kCartesian + kBounds + kXminUpTo20 + " Esc");
  EXPECT_EQ(r.Delays(3000), 1);
  // After its time the message line is empty again and the panel still open.
  for (int x = 0; x < 466; ++x) ASSERT_EQ(r.at(x, 3), 0) << x;
  EXPECT_TRUE(r.Shows(482, 64, " Xmin ", true));
}

// Any step of a bound, or of the mode, disables every formula: the next
// Graph item shows them unmarked and there is nothing to analyse.
TEST(BoundsPanel, AChangeDisablesEveryFormula) {
  const std::string plotted = kCartesian + "F1 " + Typed("x");
  const Outcome changed = RunPlotter(plotted + kBounds + "Down Right Left Esc Down Enter");
  EXPECT_TRUE(changed.Shows(8, 168, " Y1=x"));
  const Outcome unchanged = RunPlotter(plotted + kBounds + "Down Esc Down Enter");
  EXPECT_TRUE(unchanged.Shows(8, 168, "■Y1=x"));

  // On the polar mode row a step changes nothing else, and still counts.
  const Outcome polar =
      RunPlotter(kPolar + "Enter " + Typed("1") + kBounds + "Left Esc Down Enter");
  EXPECT_TRUE(polar.Shows(8, 168, "  R="));
}

}  // namespace
}  // namespace parta::plotter::testing
