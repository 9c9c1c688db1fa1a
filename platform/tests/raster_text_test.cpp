/*
 * Checks draw_text against the font's own 8 x 8 glyph rows: which pixels it touches, how a scale
 * enlarges them and how clipping lowers the pixel count it returns.
 */
#include <gtest/gtest.h>

#include "graph/font.h"
#include "graph/raster.h"
#include "raster_grid.h"

namespace parta::raster {
namespace {

using testing::Grid;

bool glyph_bit(std::uint8_t code, int row, int col) {
  // Column 0 is the high bit of a glyph row.
  return glyph8(code)[static_cast<std::size_t>(row)] & (0x80 >> col);
}

TEST(RasterText, DrawsOnlyTheGlyphsSetPixels) {
  Grid g(18, 10);
  // The colour 2 background goes down first, so unset glyph pixels can be seen to leave it alone.
  fill_bar(g.canvas, 0, 0, 17, 9, 2);
  draw_text(g.canvas, 1, 2, "A\x80", 3);  // Latin A, then Cyrillic А
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 18; ++x) {
      int col = x - 1, row = y - 2;
      bool set = row >= 0 && row < 8 && col >= 0 && col < 16 &&
                 glyph_bit(col < 8 ? 'A' : 0x80, row, col % 8);
      EXPECT_EQ(g.pixels[static_cast<std::size_t>(y * 18 + x)], set ? 3 : 2) << x << "," << y;
    }
  }
}

TEST(RasterText, ScaleDrawsEachPixelAsABlock) {
  Grid g(16, 16);
  draw_text(g.canvas, 0, 0, "\xDB", 1, 2);  // full block
  // One 8 x 8 cell at scale 2 covers 16 x 16 = 256 pixels.
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), 1), 256);
}

TEST(RasterText, IsClipped) {
  Grid g(4, 4);
  // The first block spans -4 to 3 and covers the grid; the second starts at column 4, outside it.
  EXPECT_EQ(draw_text(g.canvas, -4, -4, "\xDB\xDB", 1), 16);
  EXPECT_EQ(draw_text(g.canvas, INT32_MAX, 0, "\xDB", 1), 0);
}

}  // namespace
}  // namespace parta::raster
