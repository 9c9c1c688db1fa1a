/*
 * Draws each set font bit as a square through fill_bar, which clips it, so the returned sum counts
 * only pixels really written.
 */
#include "graph/font.h"
#include "graph/raster.h"

namespace parta::raster {

long draw_text(Canvas& c, Coord x, Coord y, std::string_view cp866, std::uint8_t color, int scale) {
  if (scale < 1) scale = 1;
  const Coord cell = 8 * Coord{scale};
  const Rect& k = c.clip();
  long n = 0;
  for (std::size_t i = 0; i < cp866.size(); ++i) {
    Coord left = x + static_cast<Coord>(i) * cell;
    // A cell wholly outside the clip is skipped before its glyph is looked up.
    if (left > k.x2 || left + cell <= k.x1 || y > k.y2 || y + cell <= k.y1) continue;
    const Glyph8& g = glyph8(static_cast<std::uint8_t>(cp866[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Bit 7 is the leftmost column; col 2 tests 0x20.
        if (!(g[static_cast<std::size_t>(row)] & (0x80 >> col))) continue;
        Coord px = left + col * Coord{scale}, py = y + row * Coord{scale};
        n += fill_bar(c, px, py, px + scale - 1, py + scale - 1, color);
      }
    }
  }
  return n;
}

}  // namespace parta::raster
