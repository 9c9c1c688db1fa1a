// The readable source of the suite's icon (data/icon/parta.icon), drawn at
// any size with smoothed edges and written as SVG for the scalable icon.
//
// Source format, one statement a line; a '#' at the start of a line or
// followed by a blank starts a comment:
//   grid N                          the coordinates below run from 0 to N
//   colour NAME #RRGGBB             a colour to paint with
//   rect NAME X1 Y1 X2 Y2 [RADIUS]  a filled rectangle, corners rounded by RADIUS
//   circle NAME X Y RADIUS          a filled circle
//   line NAME WIDTH X Y X Y ...     a stroke of that width through the points,
//                                   with round ends and joins; never thinner
//                                   than one pixel of the size drawn
// Numbers may have a fraction. Shapes are painted in order, later over earlier,
// on a transparent square.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parta::icongen {

struct Point {
  double x = 0, y = 0;
};

struct Shape {
  enum class Kind { Rect, Circle, Line };
  Kind kind = Kind::Rect;
  std::uint32_t rgb = 0;      // 0xRRGGBB
  std::vector<Point> points;  // rect: two corners; circle: the centre; line: its points
  double size = 0;            // rect: corner radius; circle: radius; line: width
};

struct Icon {
  double grid = 0;
  std::vector<Shape> shapes;
};

struct ParseResult {
  Icon icon;
  std::vector<std::string> errors;  // "line N: what is wrong"
};

ParseResult parse_icon(std::string_view source);

// The icon drawn on a side x side square: 0xAARRGGBB per pixel, row-major,
// straight (not premultiplied) alpha. Each pixel is the average of samples
// spread over its area, so edges are smooth at every size.
std::vector<std::uint32_t> draw_icon(const Icon& icon, int side);

// The same shapes as an SVG document.
std::string icon_svg(const Icon& icon);

}  // namespace parta::icongen
