/*
 * Checks how render turns a Frame into a Picture of RGB values, for graphics frames, text cells,
 * blinking and the cursor. Each test fills in a frame by hand, renders it in a chosen blink phase
 * and samples the picture, mostly through at(). Expected colours are written out or taken from the
 * palette functions, while expected glyph shapes come from the font itself through glyph_set.
 */
#include <gtest/gtest.h>

#include "graph/font.h"
#include "parta/frame.h"

namespace parta {
namespace {

// Rows lie end to end and nothing is bounds-checked, so an x at or past the width would read from
// a later row.
std::uint32_t at(const Picture& p, int x, int y) {
  return p.rgb[static_cast<std::size_t>(y * p.width + x)];
}

// The buffer holds one byte a pixel, all colour 0, and its size follows the width: 320 for modes 0
// to 2 and 640 for mode 4 in these tests.
Frame graphics_frame(int mode, int width) {
  Frame f;
  f.graphics = true;
  f.graph_mode = mode;
  f.width = width;
  f.height = 200;
  f.pixels.assign(static_cast<std::size_t>(width * 200), 0);
  return f;
}

// colors[i] is the 0xRRGGBB value expected for pixel value i.
struct PaletteCase {
  int mode;
  std::uint32_t colors[4];
};

TEST(Render, GraphicsPalettesAndDoubling) {
  const PaletteCase cases[] = {
      {0, {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}},
      {1, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
      {2, {0x000000, 0x00AA00, 0xAA0000, 0xAA5500}},
  };
  for (const PaletteCase& c : cases) {
    Frame f = graphics_frame(c.mode, 320);
    for (int i = 0; i < 4; ++i)
      f.pixels[static_cast<std::size_t>(7 * 320 + 5 + i)] = static_cast<std::uint8_t>(i);
    Picture p = render(f, true);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 400);
    for (int i = 0; i < 4; ++i) {
      // Source pixel (5 + i, 7) becomes a 2 x 2 block with its corner at (10 + 2i, 14), so colour
      // 3 covers columns 16 and 17 on rows 14 and 15.
      int x = 2 * (5 + i);
      for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        EXPECT_EQ(at(p, x + dx, 14 + dy), c.colors[i]) << "mode " << c.mode << " colour " << i;
      EXPECT_EQ(graphics_rgb(c.mode, i), c.colors[i]);
    }
    // Picture rows 13 and 16 come from source rows 6 and 8, which stay blank.
    EXPECT_EQ(at(p, 10, 13), 0u);
    EXPECT_EQ(at(p, 10, 16), 0u);
    // A colour number past 3 still yields a colour: 15 shows as 3 does.
    EXPECT_EQ(graphics_rgb(c.mode, 15), c.colors[3]);
  }
}

TEST(Render, HighResolutionIsDoubledOnlyVertically) {
  Frame f = graphics_frame(4, 640);
  f.pixels[7 * 640 + 5] = 1;
  f.pixels[199 * 640 + 639] = 1;
  Picture p = render(f, true);
  EXPECT_EQ(at(p, 5, 14), 0xFFFFFFu);
  EXPECT_EQ(at(p, 5, 15), 0xFFFFFFu);
  EXPECT_EQ(at(p, 6, 14), 0u);
  EXPECT_EQ(at(p, 5, 16), 0u);
  // Source row 199 becomes picture rows 398 and 399, so the last source pixel also reaches the
  // last picture pixel.
  EXPECT_EQ(at(p, 639, 399), 0xFFFFFFu);
  EXPECT_EQ(graphics_rgb(4, 2), 0xFFFFFFu);
}

// Pixel (x, y) of a text cell whose glyph is drawn `scale` times as wide.
bool glyph_set(std::uint8_t ch, int x, int y, int scale) {
  // Dividing by the scale repeats each glyph bit: at scale 2, columns 0 and 1 both test 0x80.
  return glyph16(ch)[static_cast<std::size_t>(y)] & (0x80 >> (x / scale));
}

TEST(Render, TextCellsUseTheGlyphAndTheAttributeColours) {
  for (int cols : {80, 40}) {
    Frame f;
    f.text_cols = cols;
    f.cursor_start = 8;                                     // hidden
    // The low four attribute bits are the glyph colour and the next three the background, so 0x1E
    // is colour 14 on colour 1.
    f.cell(1, 2) = {static_cast<std::uint8_t>('A'), 0x1E};  // yellow on blue
    f.cell(2, 2) = {0x80, 0xF0};  // blink bit set: black on light grey, not white
    Picture p = render(f, true);
    // A row keeps its width for both column counts: 80 cells of 8 pixels or 40 cells of 16 make
    // 640.
    int scale = 80 / cols, w = 8 * scale;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(at(p, w + x, 32 + y), glyph_set('A', x, y, scale) ? 0xFFFF55u : 0x0000AAu)
            << cols << " columns, " << x << "," << y;
        EXPECT_EQ(at(p, 2 * w + x, 32 + y), glyph_set(0x80, x, y, scale) ? 0x000000u : 0xAAAAAAu);
      }
    }
    EXPECT_EQ(at(p, 0, 0), 0u);
  }
}

// The projector palette changes the text colours only: a text cell's
// background and glyph, never a graphics pixel.
TEST(Render, ThePaletteAppliesToTextOnly) {
  Frame text;
  text.cursor_start = 8;                                     // hidden
  text.cell(0, 0) = {static_cast<std::uint8_t>('A'), 0x1E};  // yellow on blue
  const Picture projector = render(text, true, TextPalette::Projector);
  // The corner pixel is expected to lie outside the glyph of A, so it shows background colour 1.
  EXPECT_EQ(at(projector, 0, 0), text_rgb(1, TextPalette::Projector));
  EXPECT_NE(at(projector, 0, 0), at(render(text, true), 0, 0));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (glyph_set('A', x, y, 1)) {
        // Yellow is the same here as under the default palette, unlike the blue behind it.
        EXPECT_EQ(at(projector, x, y), 0xFFFF55u);
      }

  for (int mode : {0, 1, 2, 4}) {
    Frame g = graphics_frame(mode, mode == 4 ? 640 : 320);
    for (std::size_t i = 0; i < g.pixels.size(); ++i)
      g.pixels[i] = static_cast<std::uint8_t>(i % 4);
    EXPECT_EQ(render(g, true, TextPalette::Projector).rgb, render(g, true).rgb) << mode;
  }
}

TEST(Render, BlinkingCellShowsOnlyItsBackgroundInTheOffPhase) {
  Frame f;
  f.cursor_start = 8;
  f.cell(0, 0) = {0xDB, 0x9E};  // blinking yellow full block on blue
  EXPECT_EQ(at(render(f, true), 3, 3), 0xFFFF55u);
  // The full block sets all pixels of the cell, so blue throughout means that the glyph is gone
  // and not merely part of it.
  Picture off = render(f, false);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(off, x, y), 0x0000AAu);
}

struct CursorCase {
  int start, end;
  bool blink_on;
  int first_row, last_row;  // pixel rows of the cell drawn as cursor; first > last: none
};

TEST(Render, CursorScanLinesMapToPairsOfPixelRows) {
  const CursorCase cases[] = {
      {6, 7, true, 12, 15}, {0, 7, true, 0, 15}, {2, 3, true, 4, 7},
      {6, 7, false, 1, 0},  {7, 6, true, 1, 0},  {5, 12, true, 10, 15},
  };
  for (const CursorCase& c : cases) {
    Frame f;
    f.cursor_x = 3;
    f.cursor_y = 4;
    f.cursor_start = c.start;
    f.cursor_end = c.end;
    f.cell(3, 4).attr = 0x1C;  // light red on blue, blank character
    Picture p = render(f, c.blink_on);
    for (int y = 0; y < 16; ++y) {
      bool cursor = y >= c.first_row && y <= c.last_row;
      // The sample is a column in the middle of cell (3, 4), whose top pixel row is 4 * 16 = 64;
      // the cursor takes the cell's glyph colour.
      EXPECT_EQ(at(p, 3 * 8 + 4, 4 * 16 + y), cursor ? 0xFF5555u : 0x0000AAu)
          << "lines " << c.start << "-" << c.end << " row " << y;
    }
  }
}

}  // namespace
}  // namespace parta
