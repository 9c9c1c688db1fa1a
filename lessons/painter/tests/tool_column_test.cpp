/*
 * Moves through the tool column with scripted keys and reads single pixels of the last frame. One
 * pixel inside an item's box tells its colour and one on its border tells whether redrawing has
 * kept it. The last test leaves the painter and checks the exit code and the return to text mode.
 */
#include "painter_test_support.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::painter::testing {
namespace {

// Items stand 18 rows apart: for the colour item, number 8, this is (4, 147), just inside the
// border corner at (3, 146).
int box_pixel(const Frame& f, int item) { return pixel(f, 4, 18 * item + 3); }
int border_pixel(const Frame& f, int item) { return pixel(f, 3, 18 * item + 2); }

struct Navigation {
  const char* name;
  std::string keys;
  int current;
};

PARTA_PRINTS_FIELDS(Navigation)

class ToolColumnNavigation : public ::testing::TestWithParam<Navigation> {};

TEST_P(ToolColumnNavigation, HighlightsOnlyTheCurrentItemAndKeepsEveryBorder) {
  TestDir dir;
  const RunResult r = run_painter(dir, GetParam().keys);
  ASSERT_EQ(r.exit_code, kExitScriptExhausted);
  for (int k = 0; k < 11; ++k) {
    SCOPED_TRACE(k);
    // The colour item shows the drawing colour, 1 at the start, and would do so even when current;
    // among the others only the current one shows 2.
    const int expected = k == Colour ? 1 : k == GetParam().current ? 2 : 0;
    EXPECT_EQ(box_pixel(r.frame, k), expected);
    EXPECT_EQ(border_pixel(r.frame, k), 1);
  }
  EXPECT_EQ(pixel(r.frame, 0, 0), 1);  // the column frame
  EXPECT_EQ(pixel(r.frame, 29, 199), 1);
}

// OtherKeysIgnored goes 0, 1, 2 and back to 1, since F1, Left and the letter do not move.
// ThroughColour passes item 8, which must get its colour back when left.
INSTANTIATE_TEST_SUITE_P(
    Keys, ToolColumnNavigation,
    ::testing::Values(Navigation{"Start", "", 0}, Navigation{"UpWrapsToLeave", "Up", 10},
                      Navigation{"DownWrapsToPen", Repeat("Down", 11), 0},
                      Navigation{"UpThenDown", "Up Down", 0},
                      Navigation{"OtherKeysIgnored", "Down F1 Left \"x\" Down Up", 1},
                      Navigation{"ThroughColour", Repeat("Down", 9), 9}),
    parta::testing::CaseName());

struct Cycle {
  int presses;
  int colour;
};

PARTA_PRINTS_FIELDS(Cycle)

class ColourCycle : public ::testing::TestWithParam<Cycle> {};

TEST_P(ColourCycle, ShowsTheColourAndDrawsWithIt) {
  TestDir dir;
  // Cycle, go on to the pen (8 -> 9 -> 10 -> 0) and mark the cursor pixel.
  const std::string keys = select(Pen, Colour) + Repeat("Enter", GetParam().presses) +
                           select(Colour, Pen) + "Enter Space Esc";
  const RunResult r = run_painter(dir, keys);
  EXPECT_EQ(box_pixel(r.frame, Colour), GetParam().colour);
  EXPECT_EQ(area_pixel(r.frame, 120, 80), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Presses, ColourCycle,
                         ::testing::Values(Cycle{1, 2}, Cycle{2, 3}, Cycle{3, 0}, Cycle{4, 1}));

// Up from the pen wraps to the last item, and both Enter and Space must start it.
TEST(Leave, ReturnsToColourTextModeWithExitCodeZero) {
  for (const char* keys : {"Up Enter", "Up Space", "Up Down Up Enter"}) {
    SCOPED_TRACE(keys);
    TestDir dir;
    const RunResult r = run_painter(dir, keys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(r.frame.graphics);
    EXPECT_EQ(r.frame.text_cols, 80);
  }
}

}  // namespace
}  // namespace parta::painter::testing
