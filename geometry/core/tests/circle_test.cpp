// The 120-sided circle: whole inside the window, sides left out whole at its
// edge, nothing for centres and radii the screen cannot hold.
#include "parta/geometry/circle.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "parta/geometry/screen_drawing.h"

namespace parta::geometry {
namespace {

bool InWindow(ScreenPoint p) { return p.x >= 1 && p.x <= 474 && p.y >= 1 && p.y <= 177; }

TEST(Circle, WholeInsideTheWindow) {
  const CircleSides sides = CircleOnScreen({200, 200}, 50, MakeCircleTable());
  ASSERT_EQ(sides.count, 120);
  // The first side leaves the rightmost point: (250, 82) to (50 cos 3, 50 sin 3 * 0.4086).
  EXPECT_EQ(sides.lines[0], (ScreenLine{{250, 82}, {250, 83}}));
  EXPECT_EQ(sides.lines[1], (ScreenLine{{250, 82}, {250, 81}}));
  EXPECT_EQ(sides.lines[4], (ScreenLine{{200, 102}, {203, 102}}));  // chain b, the lowest point
  // The last side of chain a meets the last side of chain b at 45 degrees.
  EXPECT_EQ(sides.lines[112].p2, sides.lines[116].p2);
}

TEST(Circle, SidesAtTheEdgeAreLeftOutWhole) {
  const CircleSides sides = CircleOnScreen({10, 200}, 50, MakeCircleTable());
  // All 60 sides right of the centre, and the three sides each side of the
  // lowest and highest point that stay within 9 pixels left of it.
  EXPECT_EQ(sides.count, 66);
  for (int i = 0; i < sides.count; ++i) {
    const ScreenLine& line = sides.lines[static_cast<std::size_t>(i)];
    EXPECT_TRUE(InWindow(line.p1) && InWindow(line.p2)) << i;
  }
}

TEST(Circle, NothingTheScreenCannotHold) {
  const CircleTable table = MakeCircleTable();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CircleOnScreen({1e6, 100}, 1e6, table).count, 0);
  EXPECT_EQ(CircleOnScreen({200, 200}, 1e300, table).count, 0);
  EXPECT_EQ(CircleOnScreen({200, 200}, inf, table).count, 0);
  EXPECT_EQ(CircleOnScreen({nan, 200}, 5, table).count, 0);
  EXPECT_EQ(CircleOnScreen({200, 200}, nan, table).count, 0);
  EXPECT_EQ(CircleOnScreen({-5000, 200}, 5, table).count, 0);
}

class PixelRecorder : public ScreenDrawing {
 public:
  std::vector<ScreenPoint> pixels;
  std::vector<ScreenLine> lines;

 protected:
  void PutScreenPixel(ScreenPoint p) override { pixels.push_back(p); }
  void DrawScreenLine(ScreenLine line) override { lines.push_back(line); }
  void ShowPanel(Cp866View, Cp866View) override {}
  void ClearDrawing() override {}
  WorldPoint PickPoint() override { return {}; }
};

TEST(ScreenDrawing, PointsOutsideTheWindowArePlottedWhereTheyFall) {
  PixelRecorder screen;
  screen.PlotPoint({600, 450});
  screen.PlotPoint({1e9, 0});
  screen.PlotPoint({std::numeric_limits<double>::quiet_NaN(), 0});
  ASSERT_EQ(screen.pixels.size(), 1u);
  EXPECT_EQ(screen.pixels[0], (ScreenPoint{600, 184}));
}

TEST(ScreenDrawing, CircleCentreThenSides) {
  PixelRecorder screen;
  screen.DrawCircle({200, 200}, 50);
  ASSERT_EQ(screen.pixels.size(), 1u);
  EXPECT_EQ(screen.pixels[0], (ScreenPoint{200, 82}));
  EXPECT_EQ(screen.lines.size(), 120u);
  screen.lines.clear();
  screen.DrawSegment({-100, 100}, {600, 100});
  screen.DrawRay({100, 500}, {100, 600});
  screen.DrawLine({0, 0}, {1, 1});
  EXPECT_EQ(screen.lines, (std::vector<ScreenLine>{{{1, 41}, {474, 41}}, {{2, 1}, {434, 177}}}));
}

}  // namespace
}  // namespace parta::geometry
