/*
 * Runs short construction programs through the real menu keys and checks single pixels, pixel
 * counts and panel texts of the resulting graphics screen. Drawn writes the lines to a file, loads
 * and runs it, and hands back the screen; SetInside then counts what was drawn within the window
 * frame. World coordinates differ from pixels in height: world y 100 lands on pixel row 41 and y
 * 200 on row 82, which explains most of the expected values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry_fixture.h"
#include "parta/testing/graphics_screen.h"

namespace parta::geometry::testing {
namespace {

using parta::testing::Screen;
using parta::testing::ShowsText;

class DrawingWindowTest : public GeometryTest {
 protected:
  // The screen after running the lines continuously up to "стоп".
  Screen Drawn(std::vector<std::string> lines, const std::string& keys = "") {
    // "стоп" ends the run, which then waits for a key with the drawing still on the screen.
    // Without it the run would go on over empty lines.
    lines.push_back("стоп");
    WriteProgram("P.PSN", lines);
    // Loading leaves the menu on item 1, so four Downs reach item 5. Space turns the step answer
    // from yes to no, and Enter starts a continuous run.
    const Frame f = Run(LoadKeys("P") + "Down Down Down Down Enter Space Enter " + keys).frame;
    EXPECT_TRUE(f.graphics);
    return Screen{f.width, f.height, f.pixels};
  }
  // The pixels set inside the window frame, the frame left out.
  static int SetInside(const Screen& s) {
    // The frame lies on columns 0 and 475 and rows 0 and 178, so the loops stop one pixel short of
    // it. Pixels are 0 or 1, so their sum is their number.
    int n = 0;
    for (int y = 1; y < 178; ++y)
      for (int x = 1; x < 475; ++x) n += s.at(x, y);
    return n;
  }
};

struct Pixel {
  int x, y, colour;
};

TEST_F(DrawingWindowTest, FrameAndMappedPoints) {
  const Screen s = Drawn({"A = точка (1, 2)", "B = точка (474, 434)", "C = точка (600, 100)"});
  // The corners of the frame come first, then the three points. C at x 600 shows that a point is
  // plotted even to the right of the window.
  for (const Pixel p : {Pixel{0, 0, 1}, Pixel{475, 0, 1}, Pixel{0, 178, 1}, Pixel{475, 178, 1},
                        Pixel{200, 0, 1}, Pixel{200, 178, 1}, Pixel{476, 100, 0}, Pixel{1, 1, 1},
                        Pixel{474, 177, 1}, Pixel{600, 41, 1}, Pixel{2, 1, 0}}) {
    EXPECT_EQ(s.at(p.x, p.y), p.colour) << p.x << ", " << p.y;
  }
}

TEST_F(DrawingWindowTest, SegmentsRaysAndLinesAreCutAtTheWindow) {
  struct Case {
    const char* name;
    const char* line;
    std::vector<Pixel> pixels;
    int set;  // pixels set inside the frame, -1 when not counted
  };
  // The counts follow from the window's 474 by 177 pixels: a ray from x 100 to the right edge sets
  // 474 - 100 + 1 = 375, and one going up from row 41 to row 1 sets 41.
  const Case cases[] = {
      {"segment_across",
       "S = отрезок ((0, 100, 600, 100))",
       {{1, 41, 1}, {474, 41, 1}, {475, 41, 1}, {476, 41, 0}, {600, 41, 1}},
       474},  // ends plotted
      {"segment_outside", "S = отрезок ((500, 10, 600, 100))", {}, 0},
      {"segment_inside",
       "S = отрезок ((100, 100, 200, 100))",
       {{99, 41, 0}, {100, 41, 1}, {200, 41, 1}, {201, 41, 0}},
       101},
      {"ray_up", "R = луч ((100, 100, 100, 50))", {{100, 1, 1}, {100, 41, 1}, {100, 42, 0}}, 41},
      {"ray_right",
       "R = луч ((100, 100, 150, 100))",
       {{99, 41, 0}, {100, 41, 1}, {474, 41, 1}},
       375},
      {"ray_away", "R = луч ((600, 100, 700, 100))", {}, 0},
      {"line_across", "L = прямая ((100, 100, 150, 100))", {{1, 41, 1}, {474, 41, 1}}, 474},
      {"line_steep", "L = прямая ((100, 100, 100, 150))", {{100, 1, 1}, {100, 177, 1}}, 177},
      {"parallel",
       "L = параллельная ((100, 100), (10, 10, 10, 50))",
       {{100, 1, 1}, {100, 177, 1}},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Screen s = Drawn({c.line});
    for (const Pixel p : c.pixels) EXPECT_EQ(s.at(p.x, p.y), p.colour) << p.x << ", " << p.y;
    if (c.set >= 0) {
      EXPECT_EQ(SetInside(s), c.set);
    }
  }
}

TEST_F(DrawingWindowTest, CirclesLoseSidesThatLeaveTheWindow) {
  // Centre (200, 82), radius 50 across and 20 down.
  const Screen whole = Drawn({"C = точка (200, 200)", "O = окружность (C, 50)"});
  for (const Pixel p : {Pixel{200, 82, 1}, Pixel{250, 82, 1}, Pixel{150, 82, 1}, Pixel{200, 62, 1},
                        Pixel{200, 102, 1}, Pixel{251, 82, 0}, Pixel{200, 61, 0}})
    EXPECT_EQ(whole.at(p.x, p.y), p.colour) << p.x << ", " << p.y;

  // With the centre at x 10 the circle would reach x -40, so its left side leaves the window while
  // the right side still ends at x 60.
  const Screen cut = Drawn({"C = точка (10, 200)", "O = окружность (C, 50)"});
  for (const Pixel p : {Pixel{10, 82, 1}, Pixel{60, 82, 1}, Pixel{10, 62, 1}, Pixel{10, 102, 1}})
    EXPECT_EQ(cut.at(p.x, p.y), p.colour) << p.x << ", " << p.y;
  // Left of the centre only the sides near the top and bottom remain, whole.
  for (int x = 1; x < 10; ++x)
    for (int y = 70; y <= 94; ++y) EXPECT_EQ(cut.at(x, y), 0) << x << ", " << y;
}

TEST_F(DrawingWindowTest, ClearingEmptiesTheWindowAndRedrawsItsFrame) {
  const Screen s = Drawn({"S = отрезок ((0, 100, 600, 100))", "A = точка (600, 10)", "очистка",
                          "B = точка (200, 200)"});
  EXPECT_EQ(SetInside(s), 1);  // only B
  EXPECT_EQ(s.at(200, 82), 1);
  EXPECT_EQ(s.at(0, 41), 1);
  EXPECT_EQ(s.at(475, 41), 1);
  EXPECT_EQ(s.at(600, 4), 1);  // outside the window nothing is cleared
}

TEST_F(DrawingWindowTest, HugeCoordinatesDrawNothingOffTheScreen) {
  // A crossing far away and a huge circle: neither reaches 16-bit pixels.
  const Screen s =
      Drawn({"P = точка ((0, 5, 10, 5), (0, 0, 9999, 0.0001))", "O = окружность (P, 9999)"});
  // The lines cross at about x = 5 * 9999 / 0.0001, near 500 million, far beyond what 16 bits
  // hold.
  EXPECT_EQ(SetInside(s), 0);
}

TEST_F(DrawingWindowTest, PanelShowsCoordinatesAndResults) {
  const Screen s = Drawn({"P = точка ((0, 100, 200, 100), (50, 0, 50, 300))"});
  EXPECT_TRUE(ShowsText(s, 524, 173, "X=50 Y=100", 0, 1));
  for (const Pixel p :
       {Pixel{520, 166, 1}, Pixel{639, 199, 1}, Pixel{519, 166, 0}, Pixel{520, 165, 0}})
    EXPECT_EQ(s.at(p.x, p.y), p.colour) << p.x << ", " << p.y;
  // A right triangle with legs 4 and 3 has the area 6, shown with three decimals in a field of
  // twelve characters.
  const Screen area = Drawn({"T = треугольник ((0, 0), (4, 0), (0, 3))", "s = площадь (T)"});
  EXPECT_TRUE(ShowsText(area, 524, 173, to_cp866("Площадь "), 0, 1));
  EXPECT_TRUE(ShowsText(area, 524, 188, "       6.000", 0, 1));
}

TEST_F(DrawingWindowTest, PickingAPointWithTheCursorKeys) {
  // The picking line has to come first in the program: a continuous run reads a waiting key after
  // each line and would swallow the cursor keys. 300 Lefts end at x 2, and two Ups take y from 200
  // to 198.
  const Screen s = Drawn({"P = точка (@)"}, Repeat("Left", 300) + "Up Up Enter");
  EXPECT_TRUE(ShowsText(s, 524, 173, "X=2 Y=198", 0, 1));
  EXPECT_EQ(s.at(2, 81), 1);  // the picked point, plotted
  EXPECT_EQ(SetInside(s), 1);
  // While picking: the cursor pixel and the panel.
  const Screen picking = Drawn({"P = точка (@)"}, "PgDn PgDn Right");
  // Without Enter the pick is still open. PgDn steps right and down together, so two of them and a
  // Right lead from (200, 200) to (203, 202).
  EXPECT_EQ(picking.at(203, 83), 1);
  EXPECT_EQ(SetInside(picking), 1);
  EXPECT_TRUE(ShowsText(picking, 524, 173, "X=203 Y=202", 0, 1));
}

// The message bar's text keeps its background past the box.
TEST_F(DrawingWindowTest, LongStepLinesStayReadable) {
  const std::string text = "* " + std::string(58, 'x');
  WriteProgram("P.PSN", {text});
  const Frame f = Run(LoadKeys("P") + "Down Down Down Down Enter Enter").frame;
  const Screen s{f.width, f.height, f.pixels};
  EXPECT_TRUE(ShowsText(s, 24, 190, "1 : " + Cp866View::FromBytes(text), 0, 1));
  EXPECT_EQ(s.at(2, 189), 1);
  EXPECT_EQ(s.at(1, 189), 0);
  // "1 : " and the 60 characters of the line make 64 cells of 8 pixels, so the last background
  // column is 24 + 512 - 1 = 535.
  EXPECT_EQ(s.at(24 + 8 * 64 - 1, 198), 1);
}

}  // namespace
}  // namespace parta::geometry::testing
