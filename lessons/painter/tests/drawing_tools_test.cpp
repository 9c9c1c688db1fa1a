/*
 * Tests the pen, two-point shapes, flood fill and text tool by playing key scripts through the
 * whole program and inspecting the final frame. Expected pixels come from point sets built by hand
 * or, for circles and text, from small reference programs that call the graphics library directly.
 * Scripts start with the pen item selected, the cursor at (120, 80) and colour 1, so the
 * coordinates in every case follow from there.
 */
#include "painter_test_support.h"
#include "parta/graph.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::painter::testing {
namespace {

TEST(Pen, LeavesATraceOnlyWhileDown) {
  TestDir dir;
  // Down at (120, 80), drag to (150, 80), lift, step twice, down, one step down.
  const RunResult r = run_painter(dir, "Enter Space Ctrl+Right Space Right Right Space Down Esc");
  // The drag marks both ends and all between, 31 pixels; the steps made with the pen up leave
  // (151, 80) blank.
  PointSet expected = rect_filled(120, 80, 150, 80);
  expected.insert({152, 80});
  expected.insert({152, 81});
  EXPECT_EQ(area_pixels(r.frame, 1), expected);
  // The count over all colours must match too, so no stray pixel of another colour, such as a
  // leftover of the cross, can hide behind the check for colour 1.
  EXPECT_EQ(area_pixels(r.frame).size(), expected.size());
}

TEST(LineTool, DrawsBetweenThePickedPointsAndStaysActive) {
  TestDir dir;
  // The first Enter starts the tool and the second picks (120, 80). The cursor stays at the second
  // point of a finished line, so the next one runs from (150, 85) to (149, 85).
  const RunResult r = run_painter(dir, select(Pen, Line) + "Enter Enter Ctrl+Right Enter " +
                                           Repeat("Down", 5) + "Enter Left Enter Esc");
  PointSet expected = rect_filled(120, 80, 150, 80);
  expected.insert({150, 85});
  expected.insert({149, 85});
  EXPECT_EQ(area_pixels(r.frame, 1), expected);
  EXPECT_EQ(area_pixels(r.frame).size(), expected.size());
}

TEST(TwoPointTools, EscOnTheSecondPointDrawsNothing) {
  TestDir dir;
  // The first corner is picked at (120, 80) and Esc comes at (150, 110), before the second Enter.
  const RunResult r = run_painter(dir, select(Pen, Rect) + "Enter Enter Ctrl+PgDn Esc");
  EXPECT_TRUE(area_pixels(r.frame).empty());
}

struct Corners {
  const char* name;
  int item;
  PointSet expected;
};

PARTA_PRINTS_FIELDS(Corners)

class EitherCorner : public ::testing::TestWithParam<Corners> {};

// Picks the same square from three corner orders, because the tools must accept a second point
// that lies left of or above the first.
TEST_P(EitherCorner, GivesTheSamePixels) {
  const std::string tool = select(Pen, GetParam().item) + "Enter ";
  for (const std::string& corners :
       {std::string("Enter Ctrl+PgDn Enter Esc"),               // (120, 80) then (150, 110)
        std::string("Ctrl+PgDn Enter Ctrl+Home Enter Esc"),     // (150, 110) then (120, 80)
        std::string("Ctrl+Right Enter Ctrl+End Enter Esc")}) {  // (150, 80) then (120, 110)
    SCOPED_TRACE(corners);
    // A new directory for each order keeps the runs independent.
    TestDir dir;
    const RunResult r = run_painter(dir, tool + corners);
    EXPECT_EQ(area_pixels(r.frame, 1), GetParam().expected);
    EXPECT_EQ(area_pixels(r.frame).size(), GetParam().expected.size());
  }
}

// Both corners belong to the shape, so a side is 31 pixels: 120 for the outline, 961 for the
// filled box.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EitherCorner,
    ::testing::Values(Corners{"Rectangle", Rect, rect_outline(120, 80, 150, 110)},
                      Corners{"FilledBox", Box, rect_filled(120, 80, 150, 110)}),
    parta::testing::CaseName());

// What the graphics library draws for a circle in the drawing area.
struct ReferenceCircle {
  // Static because main takes no arguments; reference_circle sets them before each run.
  static inline int x, y, radius;
  static void main() {
    graph::InitGraph(graph::CGA, graph::CGAC1);
    graph::SetViewPort(34, 3, 309, 189, true);
    graph::SetColor(1);
    graph::Circle(x, y, radius);
  }
};

Frame reference_circle(const TestDir& dir, int x, int y, int radius) {
  ReferenceCircle::x = x;
  ReferenceCircle::y = y;
  ReferenceCircle::radius = radius;
  // Built once and shared by all calls, which works because it holds only names and a function
  // pointer, not the circle's values.
  static const ProgramInfo info{"circle", "circle", &ReferenceCircle::main};
  return RunProgram(Settings::headless(dir.drive(), ""), info).frame;
}

struct CircleCase {
  const char* name;
  std::string to_centre, to_rim;  // keys from (120, 80), then from the centre
  int x, y, radius;
};

PARTA_PRINTS_FIELDS(CircleCase)

class CircleTool : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleTool, RoundsTheRadiusAndClipsToTheArea) {
  const CircleCase& c = GetParam();
  TestDir dir;
  // Stops with the circle item selected but not started, which gives the tool column as it should
  // look after Esc.
  const RunResult start = run_painter(dir, select(Pen, Circle));
  const RunResult r = run_painter(
      dir, select(Pen, Circle) + "Enter " + c.to_centre + " Enter " + c.to_rim + " Enter Esc");
  EXPECT_TRUE(same_area(r.frame, reference_circle(dir, c.x, c.y, c.radius)));
  // A circle one pixel smaller must differ, which proves that the comparison can tell neighbouring
  // radii apart.
  EXPECT_FALSE(same_area(r.frame, reference_circle(dir, c.x, c.y, c.radius - 1)));
  EXPECT_TRUE(same_outside_area(r.frame, start.frame));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleTool,
    ::testing::Values(
        // (100, 100) to (103, 104): radius sqrt(25) = 5
        CircleCase{"Exact", Repeat("Left", 20) + Repeat("Down", 20),
                   Repeat("Right", 3) + Repeat("Down", 4), 100, 100, 5},
        // (120, 80) to (124, 82): sqrt(20) = 4.47 rounds down to 4
        CircleCase{"RoundsDown", "", Repeat("Right", 4) + Repeat("Down", 2), 120, 80, 4},
        // (120, 80) to (125, 83): sqrt(34) = 5.83 rounds up to 6
        CircleCase{"RoundsUp", "", Repeat("Right", 5) + Repeat("Down", 3), 120, 80, 6},
        // (0, 0) to (30, 30): radius 42, cut off at the area's corner
        CircleCase{"CutOff", Repeat("Ctrl+Home", 4), "Ctrl+PgDn", 0, 0, 42}),
    parta::testing::CaseName());

// One flood fill inside or outside the square outline from (120, 80) to (150, 110), which is drawn
// in colour 1 before before_fill runs.
struct FillCase {
  const char* name;
  std::string before_fill;  // from item Rect, ending on the fill item
  std::string to_seed;      // from (150, 110), the rectangle's lower right corner
  int colour;
  PointSet expected;  // pixels of `colour`; all others 0 but the outline (1)
};

PARTA_PRINTS_FIELDS(FillCase)

class FloodFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFill, IsBoundedByTheCurrentColour) {
  const FillCase& c = GetParam();
  TestDir dir;
  const std::string outline = select(Pen, Rect) + "Enter Enter Ctrl+PgDn Enter Esc ";
  // Includes before_fill, so a changed colour item in the tool column is the same in both frames.
  const RunResult start = run_painter(dir, outline + c.before_fill);
  const RunResult r =
      run_painter(dir, outline + c.before_fill + "Enter " + c.to_seed + " Enter Esc");
  EXPECT_EQ(area_pixels(r.frame, c.colour), c.expected);
  const PointSet border = rect_outline(120, 80, 150, 110);
  for (int y = 0; y < kAreaHeight; ++y) {
    for (int x = 0; x < kAreaWidth; ++x) {
      if (c.expected.contains({x, y})) continue;
      // ASSERT stops at the first wrong pixel; a fill that leaks could otherwise report tens of
      // thousands.
      ASSERT_EQ(area_pixel(r.frame, x, y), border.contains({x, y}) ? 1 : 0) << x << "," << y;
    }
  }
  EXPECT_TRUE(same_outside_area(r.frame, start.frame));
}

PointSet whole_area() { return rect_filled(0, 0, kAreaWidth - 1, kAreaHeight - 1); }

// Takes out only the 29 x 29 interior. The outline stays in the set because it already has the
// fill's colour.
PointSet area_without_inside() {
  PointSet out = whole_area();
  for (const auto& p : rect_filled(121, 81, 149, 109)) out.erase(p);
  return out;
}

// The seeds follow from the corner (150, 110): 15 times Home ends at (135, 95) inside, 10 times
// PgDn at (160, 120) outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloodFill,
    ::testing::Values(FillCase{"InsideOwnColour", select(Rect, Fill), Repeat("Home", 15), 1,
                               rect_filled(120, 80, 150, 110)},
                      FillCase{"OutsideOwnColour", select(Rect, Fill), Repeat("PgDn", 10), 1,
                               area_without_inside()},
                      // Colour 2 is not bounded by the colour-1 outline: it takes the whole area.
                      FillCase{"InsideOtherColour",
                               select(Rect, Colour) + "Enter " + select(Colour, Fill),
                               Repeat("Home", 15), 2, whole_area()}),
    parta::testing::CaseName());

// Draws what the text tool should leave with the cursor at (150, 110): each character's top is 10
// pixels above the cursor, its cleared box starts one row higher, and the next character begins 8
// pixels to the right.
struct ReferenceText {
  static void main() {
    graph::InitGraph(graph::CGA, graph::CGAC1);
    graph::SetViewPort(34, 3, 309, 189, true);
    graph::SetFillStyle(graph::SolidFill, 1);
    graph::Bar(120, 80, 150, 110);
    // From here on bars erase, so the part of the box behind the characters is cleared before each
    // one is drawn.
    graph::SetFillStyle(graph::SolidFill, 0);
    graph::SetColor(1);
    graph::Bar(150, 99, 158, 107);
    graph::OutTextXY(150, 100, "A");
    graph::Bar(158, 99, 166, 107);
    graph::OutTextXY(158, 100, Cp866View::FromBytes("\x8F"));  // CP866 capital Pe
  }
};

TEST(TextTool, WritesAboveTheCursorOnACleanedBox) {
  TestDir dir;
  // On the box's corner at (150, 110): "A" and a Cyrillic letter; 127 and 255
  // are not characters; Enter ends the tool.
  const RunResult r = run_painter(
      dir, draw_box_keys() + select(Box, Text) + "Enter \"A\" code:127 code:255 \"П\" Enter");
  static const ProgramInfo info{"text", "text", &ReferenceText::main};
  const RunResult expected = RunProgram(Settings::headless(dir.drive(), ""), info);
  // The reference has just two characters side by side, so a rejected code that drew something or
  // advanced the cursor would show up here.
  EXPECT_TRUE(same_area(r.frame, expected.frame));
}

TEST(TextTool, TextPastTheRightEdgeIsCutOffUntilTheCursorComesBack) {
  TestDir dir;
  const std::string to_edge = select(Pen, Text) + "Enter " + Repeat("Ctrl+Right", 5);  // x = 270
  const RunResult start = run_painter(dir, select(Pen, Text));
  // A full block (219) at x = 270 shows six of its eight columns; the rest is cut off.
  const std::string typed = to_edge + "code:219 \"BCD\" ";
  const RunResult r = run_painter(dir, typed + "Esc");
  // Text running over the edge must not mark the screen to the right of the area.
  EXPECT_TRUE(same_outside_area(r.frame, start.frame));
  // The cursor is at y = 80, so the block fills rows 70 to 77.
  EXPECT_EQ(area_pixels(r.frame), rect_filled(270, 70, 275, 77));

  // Back inside: any cursor move clamps x to 275, where the next character starts.
  const RunResult back = run_painter(dir, typed + Repeat("Down", 20) + "code:219 Esc");
  PointSet expected = rect_filled(270, 70, 275, 77);
  // Twenty steps down put the cursor at y = 100, so the block's rows are 90 to 97, and from x =
  // 275 only its first column fits.
  for (const auto& p : rect_filled(275, 90, 275, 97)) expected.insert(p);
  EXPECT_EQ(area_pixels(back.frame), expected);
}

}  // namespace
}  // namespace parta::painter::testing
