// Lines, outlines, fills and pixels on the current machine's screen.
#include "graph/graph_canvas.h"
#include "parta/graph.h"

namespace parta::graph {

using graph_impl::draw_color;
using graph_impl::drawn;
using graph_impl::graphics_machine;
using graph_impl::screen_x;
using graph_impl::screen_y;
using graph_impl::viewport_canvas;
using raster::Coord;

namespace {

// The picture fills a 4:3 screen, so a pixel is (4 / width) / (3 / height)
// as wide as it is tall: 5/6 in the 320-wide modes, 5/12 at 640. A circle of
// radius r pixels across is r * that ratio lines tall, rounded to the nearest.
Coord circle_y_radius(const Frame& f, Coord r) {
  Coord num = 4 * Coord{f.height}, den = 3 * Coord{f.width};
  return (2 * r * num + den) / (2 * den);
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  Machine* m = graphics_machine();
  if (!m) return;
  raster::Canvas c = viewport_canvas(*m);
  drawn(*m, pace::Kind::Line,
        raster::draw_line(c, screen_x(*m, x1), screen_y(*m, y1), screen_x(*m, x2), screen_y(*m, y2),
                          draw_color(*m, m->gfx.color)));
}

void MoveTo(int x, int y) {
  GraphicsState& g = current_machine().gfx;
  g.cp_x = x;
  g.cp_y = y;
}

void LineTo(int x, int y) {
  Machine& m = current_machine();
  int x0 = m.gfx.cp_x, y0 = m.gfx.cp_y;
  MoveTo(x, y);
  Line(x0, y0, x, y);
}

int GetX() { return current_machine().gfx.cp_x; }
int GetY() { return current_machine().gfx.cp_y; }

void Rectangle(int x1, int y1, int x2, int y2) {
  Machine* m = graphics_machine();
  if (!m) return;
  raster::Canvas c = viewport_canvas(*m);
  drawn(*m, pace::Kind::Line,
        raster::draw_rectangle(c, screen_x(*m, x1), screen_y(*m, y1), screen_x(*m, x2),
                               screen_y(*m, y2), draw_color(*m, m->gfx.color)));
}

void Circle(int x, int y, int radius) {
  Machine* m = graphics_machine();
  if (!m) return;
  raster::Canvas c = viewport_canvas(*m);
  Coord r = radius;
  Coord ry = r < 0 ? -1 : circle_y_radius(m->frame, r);
  drawn(*m, pace::Kind::Line,
        raster::draw_ellipse(c, screen_x(*m, x), screen_y(*m, y), r, ry,
                             draw_color(*m, m->gfx.color)));
}

void Bar(int x1, int y1, int x2, int y2) {
  Machine* m = graphics_machine();
  if (!m) return;
  raster::Canvas c = viewport_canvas(*m);
  drawn(*m, pace::Kind::Fill,
        raster::fill_bar(c, screen_x(*m, x1), screen_y(*m, y1), screen_x(*m, x2), screen_y(*m, y2),
                         graph_impl::fill_color(*m)));
}

void FloodFill(int x, int y, int border) {
  Machine* m = graphics_machine();
  if (!m) return;
  raster::Canvas c = viewport_canvas(*m);
  drawn(*m, pace::Kind::FloodFill,
        raster::flood_fill(c, screen_x(*m, x), screen_y(*m, y), draw_color(*m, border),
                           graph_impl::fill_color(*m)));
}

void PutPixel(int x, int y, int color) {
  Machine* m = graphics_machine();
  if (!m) return;
  raster::Canvas c = viewport_canvas(*m);
  c.plot(screen_x(*m, x), screen_y(*m, y), draw_color(*m, color));
  drawn(*m, pace::point_kind(m->frame, m->points_since_screen_read++), 1);
}

// Reads the screen under the viewport-relative point, whether or not it is clipped.
int GetPixel(int x, int y) {
  Machine* m = graphics_machine();
  if (!m) return 0;
  m->points_since_screen_read = 0;
  return viewport_canvas(*m).read(screen_x(*m, x), screen_y(*m, y));
}

}  // namespace parta::graph
