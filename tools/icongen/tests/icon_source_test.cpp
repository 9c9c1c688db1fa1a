/*
 * These tests feed small icon sources to parse_icon and check the shapes, the exact error texts,
 * the drawn pixels and the SVG. The drawing cases use grids and sizes whose pixel coverage can be
 * worked out by hand, so the expected values are exact except for one rounding tolerance. Parsing
 * must succeed before shapes are indexed, which is why the parse checks there are assertions that
 * end the test.
 */
#include "icon_source.h"

#include <gtest/gtest.h>

#include <string>

namespace parta::icongen {
namespace {

std::uint32_t alpha(std::uint32_t argb) { return argb >> 24; }

TEST(IconSource, ReadsShapesWithTheirColoursAndComments) {
  const ParseResult r = parse_icon(
      "# an icon\n"
      "grid 8   # small\n"
      "colour red #ff0000\n"
      "rect red 0 0 4 8 1.5\n"
      "circle red 6 6 1\n"
      "line red 0.5 1 1 2 2 3 1\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  EXPECT_EQ(r.icon.grid, 8);
  ASSERT_EQ(r.icon.shapes.size(), 3u);
  EXPECT_EQ(r.icon.shapes[0].rgb, 0xFF0000u);
  EXPECT_EQ(r.icon.shapes[0].size, 1.5);
  EXPECT_EQ(r.icon.shapes[2].kind, Shape::Kind::Line);
  // After the width 0.5 the six remaining numbers pair up into three points.
  EXPECT_EQ(r.icon.shapes[2].points.size(), 3u);
  EXPECT_EQ(r.icon.shapes[2].points[2].x, 3);
}

TEST(IconSource, ReportsEachFaultWithItsLine) {
  struct Case {
    const char* name;
    std::string source;
    std::string error;
  };
  const std::string head = "grid 8\ncolour red #ff0000\n";
  // Each source has one fault and must give exactly one error, so a fault may not set off
  // follow-up messages. A missing grid belongs to no line, and its message therefore has no line
  // number.
  for (const Case& c : {
           Case{"UnknownStatement", head + "square red 1 1 2", "line 3: unknown statement: square"},
           Case{"UnknownColour", head + "rect blue 0 0 1 1", "line 3: no colour named blue"},
           Case{"BadColourValue", "grid 8\ncolour red #ff00",
                "line 2: expected: colour NAME #RRGGBB"},
           Case{"NotANumber", head + "circle red 1 x 2",
                "line 3: not a number in: circle red 1 x 2"},
           Case{"RectCount", head + "rect red 0 0 1", "line 3: wrong count of numbers for rect"},
           Case{"LineWithHalfAPoint", head + "line red 1 0 0 2",
                "line 3: wrong count of numbers for line"},
           Case{"NegativeRadius", head + "circle red 1 1 -1", "line 3: a size cannot be negative"},
           Case{"NoGrid", "colour red #ff0000\nrect red 0 0 1 1", "no grid statement"},
       }) {
    SCOPED_TRACE(c.name);
    const ParseResult r = parse_icon(c.source);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], c.error);
  }
}

TEST(IconSource, DrawsAtAnySizeWithSmoothEdgesOnTransparency) {
  // The left half red, the right half empty; a blue circle over the red.
  const ParseResult r = parse_icon(
      "grid 4\ncolour red #ff0000\ncolour blue #0000ff\n"
      "rect red 0 0 2 4\ncircle blue 1.5 1.5 0.8\n");
  ASSERT_TRUE(r.errors.empty());
  // On a grid of 4, side 4 makes a pixel one unit wide and side 16 a quarter of a unit, so the
  // same places are tested at two scales.
  for (const int side : {4, 16}) {
    SCOPED_TRACE(side);
    const auto px = draw_icon(r.icon, side);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(side * side));
    const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * side + x)]; };
    EXPECT_EQ(at(0, side - 1), 0xFFFF0000u);  // inside the rectangle
    EXPECT_EQ(at(side - 1, 0), 0u);           // outside every shape
    // The index is 1 at side 4 and 6 at side 16. At side 4 the pixel spans 1 to 2 both ways; its
    // corners lie about 0.71 from the centre (1.5, 1.5), inside the radius 0.8, so it is wholly
    // blue.
    EXPECT_EQ(at(side * 3 / 8, side * 3 / 8), 0xFF0000FFu) << "later shapes paint over";
  }
  // A rectangle edge through the middle of a pixel leaves it half covered.
  const ParseResult half = parse_icon("grid 2\ncolour red #ff0000\nrect red 0 0 0.5 2\n");
  const auto px = draw_icon(half.icon, 2);
  // At side 2 the first pixel spans 0 to 1 and the rectangle covers 0 to 0.5 of it. Half of 255 is
  // 127.5, so rounding either way is accepted.
  EXPECT_NEAR(static_cast<double>(alpha(px[0])), 128, 1);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u) << "the colour itself is not darkened at the edge";

  // A hairline still shows as a whole pixel on a small icon.
  const ParseResult thin = parse_icon("grid 4\ncolour red #ff0000\nline red 0.1 0 2.5 4 2.5\n");
  // The width of 0.1 is widened to one pixel, here one unit. Centred on y = 2.5 it spans 2 to 3,
  // which fills row 2 exactly and leaves row 1 empty.
  EXPECT_EQ(draw_icon(thin.icon, 4)[2 * 4 + 1], 0xFFFF0000u);
  EXPECT_EQ(draw_icon(thin.icon, 4)[1 * 4 + 1], 0u);
}

TEST(IconSource, WritesTheSameShapesAsSvg) {
  const ParseResult r = parse_icon(
      "grid 64\ncolour c #55ffff\nrect c 10 20 4 8 2\ncircle c 5 6 1.5\nline c 3 1 2 3 4\n");
  ASSERT_TRUE(r.errors.empty());
  const std::string svg = icon_svg(r.icon);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  // The source gives the corners as 10 20 and 4 8, the larger first. SVG needs the top left corner
  // and positive lengths, so they must be sorted: x = 4, y = 8, width 10 - 4 = 6, height 20 - 8 =
  // 12.
  EXPECT_NE(svg.find("<rect x=\"4\" y=\"8\" width=\"6\" height=\"12\" rx=\"2\" fill=\"#55ffff\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"5\" cy=\"6\" r=\"1.5\""), std::string::npos);
  EXPECT_NE(svg.find("points=\"1,2 3,4\""), std::string::npos);
  EXPECT_NE(svg.find("stroke-width=\"3\""), std::string::npos);
}

}  // namespace
}  // namespace parta::icongen
