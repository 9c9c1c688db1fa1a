// Text in the 8 x 8 font at a point, placed by the justification settings.
#include "graph/graph_canvas.h"
#include "parta/graph.h"

namespace parta::graph {

using raster::Coord;

namespace {

// Where the text's top-left corner goes for a reference point at `at`:
// left/top put it there, centre halves the extent, right/bottom end the
// text just before the point.
Coord justify(Coord at, Coord extent, int how, int start, int end) {
  if (how == start) return at;
  if (how == end) return at - extent;
  return at - extent / 2;
}

}  // namespace

void OutTextXY(int x, int y, Cp866View text) {
  const std::string_view cp866 = text.bytes();
  Machine* m = graph_impl::graphics_machine();
  if (!m) return;
  const GraphicsState& g = m->gfx;
  Coord cell = 8 * Coord{g.text_size};
  Coord left = justify(graph_impl::screen_x(*m, x), cell * static_cast<Coord>(cp866.size()),
                       g.text_h, LeftText, graph_impl::kRightText);
  Coord top =
      justify(graph_impl::screen_y(*m, y), cell, g.text_v, TopText, graph_impl::kBottomText);
  raster::Canvas c = graph_impl::viewport_canvas(*m);
  graph_impl::drawn(
      *m, pace::Kind::GraphText,
      raster::draw_text(c, left, top, cp866, graph_impl::draw_color(*m, g.color), g.text_size));
}

}  // namespace parta::graph
