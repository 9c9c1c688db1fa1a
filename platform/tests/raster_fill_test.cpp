/*
 * Checks flood_fill on small pixel grids drawn as ASCII art, then under a clip rectangle and on a
 * screen-sized grid. Each parameterised case carries a picture before and after: the shared test
 * body paints the first, fills from the seed point and compares the buffer, printed back as art,
 * with the second. The two plain tests also check the returned pixel count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "graph/raster.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "raster_grid.h"

namespace parta::raster {
namespace {

using testing::Grid;

// The cases are written positionally, so 3, 2, 1, 2 reads as seed (3, 2), border colour 1 and fill
// colour 2.
struct FillCase {
  const char* name;
  const char* before;
  Coord x, y;
  std::uint8_t border, fill;
  const char* after;
};

PARTA_PRINTS_FIELDS(FillCase)

class FloodFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillTest, FillsTheRegionUpToTheBorder) {
  const FillCase& c = GetParam();
  std::string before = Grid::trim(c.before);
  // The width is the offset of the first newline and the height is the number of newlines, so a
  // picture needs equal rows and a newline after its last one; kBox gives 7 by 5.
  Grid g(static_cast<int>(before.find('\n')),
         static_cast<int>(std::count(before.begin(), before.end(), '\n')));
  g.paint(before);
  flood_fill(g.canvas, c.x, c.y, c.border, c.fill);
  EXPECT_EQ(g.ascii(), Grid::trim(c.after));
}

constexpr const char* kBox = R"(
.......
.#####.
.#...#.
.#####.
.......
)";

INSTANTIATE_TEST_SUITE_P(
    Raster, FloodFillTest,
    ::testing::Values(FillCase{"InsideAClosedOutline", kBox, 3, 2, 1, 2, R"(
.......
.#####.
.#222#.
.#####.
.......
)"},
                      FillCase{"LeaksThroughAGap", R"(
.......
.#####.
.#.....
.#####.
.......
)",
                               3, 2, 1, 2, R"(
2222222
2#####2
2#22222
2#####2
2222222
)"},
                      // The outline is not of the border colour: nothing stops the fill.
                      FillCase{"OutlineOfAnotherColour", kBox, 3, 2, 3, 2, R"(
2222222
2222222
2222222
2222222
2222222
)"},
                      // A diagonal line closes a region: neighbours are 4-connected.
                      FillCase{"DiagonalLineHolds", R"(
...#
..#.
.#..
#...
)",
                               0, 0, 1, 2, R"(
222#
22#.
2#..
#...
)"},
                      FillCase{"FillColourAlreadyThere", R"(
.22.
2..2
.22.
)",
                               1, 1, 1, 2, R"(
2222
2222
2222
)"},
                      FillCase{"SeedOnTheBorder", kBox, 1, 1, 1, 2, kBox},
                      FillCase{"SeedOutside", kBox, -1, 2, 1, 2, kBox}),
    parta::testing::CaseName());

TEST(Raster, FloodFillStopsAtTheClipRectangle) {
  Grid g(5, 3);
  g.canvas.set_clip({1, 0, 3, 1});
  // The clip corners are inclusive: columns 1 to 3 on rows 0 and 1 make 3 x 2 = 6 pixels.
  EXPECT_EQ(flood_fill(g.canvas, 2, 1, 1, 3), 6);
  EXPECT_EQ(g.ascii(), ".333.\n.333.\n.....\n");
}

// A serpentine corridor across a whole 640 x 200 screen: one region of
// thousands of spans that a recursive fill could not survive.
TEST(Raster, FloodFillCoversAFullScreenSerpentine) {
  Grid g(640, 200);
  long walls = 0;
  for (int x = 1; x < 640; x += 2) {
    // Walls stand on the odd columns and leave one pixel open, by turns at the bottom and the top:
    // x = 1 runs from row 0 to 198, x = 3 from row 1 to 199.
    int gap_at_top = x % 4 == 3;
    walls += draw_line(g.canvas, x, gap_at_top, x, 198 + gap_at_top, 1);
  }
  EXPECT_EQ(flood_fill(g.canvas, 0, 0, 1, 2), 640 * 200 - walls);
  // No pixel of colour 0 may remain, so the fill reached the far end of the corridor.
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), 0), 0);
}

}  // namespace
}  // namespace parta::raster
