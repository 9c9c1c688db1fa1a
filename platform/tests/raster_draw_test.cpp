/*
 * Draws lines, rectangles, bars and ellipses on small grids and compares them with pictures typed
 * as text, where # is colour 1, a digit another colour and a dot the background. Some cases use
 * coordinates up to the limits of int, so the arithmetic has to hold far outside the canvas. The
 * drawing calls also return a pixel count, which pace costs can build on and some tests check. The
 * last test needs no pictures: it follows each ellipse outline from pixel to pixel to find gaps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "graph/raster.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "raster_grid.h"

namespace parta::raster {
namespace {

using testing::Grid;

struct LineCase {
  const char* name;
  int w, h;
  Coord x1, y1, x2, y2;
  const char* art;
};

PARTA_PRINTS_FIELDS(LineCase)

class LineTest : public ::testing::TestWithParam<LineCase> {};

// Drawing a line again from its other end must hit the same pixels, or erasing it that way would
// leave dots behind. Ties in rounding are where the two directions could differ.
TEST_P(LineTest, DrawsTheSamePixelsInBothDirections) {
  const LineCase& c = GetParam();
  Grid forward(c.w, c.h), backward(c.w, c.h);
  draw_line(forward.canvas, c.x1, c.y1, c.x2, c.y2, 1);
  draw_line(backward.canvas, c.x2, c.y2, c.x1, c.y1, 1);
  EXPECT_EQ(forward.ascii(), Grid::trim(c.art));
  EXPECT_EQ(backward.ascii(), Grid::trim(c.art));
}

INSTANTIATE_TEST_SUITE_P(
    Raster, LineTest,
    ::testing::Values(LineCase{"Shallow", 8, 3, 0, 0, 7, 2, R"(
##......
..####..
......##
)"},
                      LineCase{"Steep", 3, 7, 0, 0, 2, 6, R"(
#..
#..
.#.
.#.
.#.
..#
..#
)"},
                      // A half-way tie: rounded away from the left end whichever end is first.
                      LineCase{"Tie", 3, 2, 0, 0, 2, 1, R"(
#..
.##
)"},
                      LineCase{"RisingDiagonal", 4, 4, 0, 3, 3, 0, R"(
...#
..#.
.#..
#...
)"},
                      LineCase{"Point", 3, 2, 1, 1, 1, 1, R"(
...
.#.
)"},
                      LineCase{"FarEndsHorizontal", 5, 2, -1000000000, 1, 1000000000, 1, R"(
.....
#####
)"},
                      LineCase{"FarEndsDiagonal", 4, 3, INT_MIN, INT_MIN, INT_MAX, INT_MAX, R"(
#...
.#..
..#.
)"},
                      LineCase{"EntirelyOutside", 3, 2, -50, -5, 50, -1, R"(
...
...
)"}),
    parta::testing::CaseName());

TEST(Raster, RectangleIsTheOutlineWhicheverCornersAreGiven) {
  const char* art = R"(
.......
.#####.
.#...#.
.#####.
.......
)";
  Grid a(7, 5), b(7, 5);
  // Two rows of five and one pixel on each side of the middle row make 12.
  EXPECT_EQ(draw_rectangle(a.canvas, 1, 1, 5, 3, 1), 12);  // each corner drawn once
  draw_rectangle(b.canvas, 5, 1, 1, 3, 1);
  EXPECT_EQ(a.ascii(), Grid::trim(art));
  EXPECT_EQ(b.ascii(), Grid::trim(art));
}

TEST(Raster, BarFillsCornersIncludedWithoutOutline) {
  Grid g(5, 4);
  // The corners come in reverse order, and both ends count: 3 columns by 2 rows are 6 pixels.
  EXPECT_EQ(fill_bar(g.canvas, 3, 2, 1, 1, 2), 6);
  EXPECT_EQ(g.ascii(), Grid::trim(R"(
.....
.222.
.222.
.....
)"));
}

TEST(Raster, ClipRectangleBoundsEveryPrimitive) {
  Grid g(7, 5);
  // Both corners belong to the clip: columns 2 to 4 and rows 1 to 3 may be drawn.
  g.canvas.set_clip({2, 1, 4, 3});
  draw_line(g.canvas, 0, 2, 6, 2, 1);
  fill_bar(g.canvas, -100, -100, 100, 1, 2);
  // With radius 1 the outline is four points around the centre. The right one, at column 5, is
  // clipped, and the top and left ones overwrite the bar and the line.
  draw_ellipse(g.canvas, 4, 2, 1, 1, 3);
  EXPECT_EQ(g.ascii(), Grid::trim(R"(
.......
..223..
..#3#..
....3..
.......
)"));
}

TEST(Raster, ClipOutsideTheBufferLeavesNothingDrawable) {
  Grid g(4, 2);
  // The clip shares no pixel with the 4 by 2 buffer. Even a bar over the whole range of int must
  // then draw nothing and count 0.
  g.canvas.set_clip({10, 10, 20, 20});
  EXPECT_EQ(fill_bar(g.canvas, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1), 0);
  EXPECT_EQ(draw_line(g.canvas, 0, 0, 3, 1, 1), 0);
  EXPECT_EQ(g.ascii(), "....\n....\n");
}

struct EllipseCase {
  const char* name;
  int w, h;
  Coord cx, cy, rx, ry;
  const char* art;
};

PARTA_PRINTS_FIELDS(EllipseCase)

class EllipseTest : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseTest, DrawsTheOutline) {
  const EllipseCase& c = GetParam();
  Grid g(c.w, c.h);
  draw_ellipse(g.canvas, c.cx, c.cy, c.rx, c.ry, 1);
  EXPECT_EQ(g.ascii(), Grid::trim(c.art));
}

INSTANTIATE_TEST_SUITE_P(Raster, EllipseTest,
                         ::testing::Values(EllipseCase{"Circle3", 7, 7, 3, 3, 3, 3, R"(
..###..
.#...#.
#.....#
#.....#
#.....#
.#...#.
..###..
)"},
                                           EllipseCase{"Flat3By1", 7, 3, 3, 1, 3, 1, R"(
.#####.
#.....#
.#####.
)"},
                                           EllipseCase{"Radii5By4", 11, 9, 5, 4, 5, 4, R"(
...#####...
..#.....#..
.#.......#.
#.........#
#.........#
#.........#
.#.......#.
..#.....#..
...#####...
)"},
                                           EllipseCase{"ClippedAtTheCorner", 4, 4, 0, 0, 3, 3, R"(
...#
...#
..#.
##..
)"},
                                           EllipseCase{"ZeroHeightIsALine", 5, 1, 2, 0, 2, 0, R"(
#####
)"},
                                           EllipseCase{"NegativeRadiusDrawsNothing", 3, 1, 1, 0, -1,
                                                       1, R"(
...
)"},
                                           EllipseCase{"HugeRadiusCrossesOnlyItsEdge", 3, 2, 1,
                                                       INT_MAX, INT_MAX, INT_MAX, R"(
###
...
)"}),
                         parta::testing::CaseName());

// Pixels of colour 1 reachable from the first one through 8-neighbours.
bool outline_connected(Grid& g) {
  std::vector<int> stack;
  int total = 0;
  // Counts the pixels of the outline and starts the search from the first one; total is increased
  // only for pixels of colour 1.
  for (int i = 0; i < g.width * g.height; ++i)
    if (g.pixels[static_cast<std::size_t>(i)] == 1 && total++ == 0) stack.push_back(i);
  // An ellipse that drew nothing counts as a failure, not as an outline without gaps.
  if (stack.empty()) return false;
  // Visited pixels turn to colour 2 so that none is counted or pushed twice. The grid is used up
  // by this and cannot be compared afterwards.
  g.pixels[static_cast<std::size_t>(stack.back())] = 2;
  int seen = 1;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = i % g.width + dx, y = i / g.width + dy;
        // Checked on column and row, because a neighbour left of column 0 would otherwise wrap to
        // the end of the row above.
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) continue;
        auto& p = g.pixels[static_cast<std::size_t>(y * g.width + x)];
        if (p != 1) continue;
        p = 2;
        ++seen;
        stack.push_back(y * g.width + x);
      }
  }
  // Pixels the search did not reach lie beyond a gap, and make seen smaller than total.
  return seen == total;
}

// Where the two halves of the outline meet, rounding once left a row or a
// column out (a circle of radius 7 had gaps).
TEST(Raster, EllipseOutlineHasNoGapsForAnyRadii) {
  for (int rx = 1; rx <= 40; ++rx)
    for (int ry = 1; ry <= 40; ++ry) {
      // Centre 41 and the largest radius 40 reach from 1 to 81, inside 0 to 82, so clipping cannot
      // cause a gap.
      Grid g(83, 83);
      draw_ellipse(g.canvas, 41, 41, rx, ry, 1);
      EXPECT_TRUE(outline_connected(g)) << "radii " << rx << " x " << ry;
    }
}

}  // namespace
}  // namespace parta::raster
