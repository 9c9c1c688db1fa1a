/*
 * Draws a line of CP866 text in 8 x 8 cells straight into a graphics frame, wrapping at the right
 * edge and scrolling the whole picture when the rows run out. Frames in text mode or too small for
 * one cell are left alone.
 */
#include "text/graphics_teletype.h"

#include <algorithm>

#include "graph/graph_canvas.h"
#include "graph/raster.h"

namespace parta {

void teletype_line_on_graphics(Machine& m, std::string_view cp866, int col, int row) {
  Frame& f = m.frame;
  if (!f.graphics || f.width < 8 || f.height < 8) return;
  const int cols = f.width / 8, rows = f.height / 8;
  const auto color = static_cast<std::uint8_t>(graph_impl::mode_of(f).max_color());
  const auto scroll = [&] {
    const auto row_bytes = static_cast<std::size_t>(f.width) * 8;
    // A forward copy is fine for this overlap, as the target lies before the source.
    std::copy(f.pixels.begin() + static_cast<std::ptrdiff_t>(row_bytes), f.pixels.end(),
              f.pixels.begin());
    std::fill(f.pixels.end() - static_cast<std::ptrdiff_t>(row_bytes), f.pixels.end(), 0);
  };
  col = std::clamp(col, 0, cols - 1);
  row = std::clamp(row, 0, rows - 1);
  raster::Canvas canvas(f.pixels.data(), f.width, f.height);
  for (char c : cp866) {
    // Wraps only when another character follows, so a line that just fills the row adds no extra
    // one.
    if (col >= cols) {
      col = 0;
      if (++row >= rows) {
        scroll();
        row = rows - 1;
      }
    }
    const int x = col * 8, y = row * 8;
    for (int dy = 0; dy < 8; ++dy)
      std::fill_n(f.pixels.begin() + (y + dy) * f.width + x, 8, std::uint8_t{0});
    raster::draw_text(canvas, x, y, std::string_view(&c, 1), color);
    ++col;
  }
  // A line ending on the bottom row moves up by one, leaving that row blank.
  if (row + 1 >= rows) scroll();
  m.touched(pace::Kind::GraphText, static_cast<long>(cp866.size()) * 64);
}

}  // namespace parta
