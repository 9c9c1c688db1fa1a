// The display as a 640 x 400 picture: what the window shows and snapshots save.
#include <algorithm>
#include <array>

#include "graph/font.h"
#include "parta/frame.h"

namespace parta {
namespace {

constexpr int kWidth = 640, kHeight = 400;
constexpr int kCellHeight = 16;  // the 8 x 16 font
constexpr int kCursorLines = 8;  // the cursor's scan lines count in an 8-line cell

using TextColors = std::array<std::uint32_t, 16>;

constexpr TextColors kCgaColors = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// For a projector, which washes out the difference between black and the
// dark colours: blue, the darkest, is lifted so that it reads on black and
// black on it (6:1) while white and yellow still read on it (3.5:1 and
// 3.2:1); red is deepened so that the blue text of a warning still reads on
// it (3.2:1), white on it all the more; dark grey and cyan move into the
// same band as the other dark colours, and light blue stays lighter than
// blue. The others are the CGA colours, already at 3:1 or more wherever the
// suite shows them (tests/palette has the pairs and their figures).
constexpr TextColors kProjectorColors = {
    0x000000, 0x4485FF, 0x00AA00, 0x00A0A0, 0x800000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x606060, 0x9999FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

const TextColors& colors_of(TextPalette palette) {
  return palette == TextPalette::Projector ? kProjectorColors : kCgaColors;
}

struct Palette {
  int mode;
  std::array<std::uint32_t, 4> colors;
  int count;
};

constexpr std::array<Palette, 4> kPalettes = {{
    {0, {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}, 4},
    {1, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}, 4},
    {2, {0x000000, 0x00AA00, 0xAA0000, 0xAA5500}, 4},
    {4, {0x000000, 0xFFFFFF, 0, 0}, 2},
}};

// Draws one text cell of cell_width x 16 pixels (8 or, doubled, 16 wide).
void render_cell(Picture& p, int left, int top, int cell_width, const Cell& cell,
                 const TextColors& colors, bool blink_on, bool with_cursor, int cursor_start,
                 int cursor_end) {
  std::uint32_t fg = colors[cell.attr & 0x0F];
  std::uint32_t bg = colors[(cell.attr >> 4) & 0x07];
  bool hidden = (cell.attr & 0x80) && !blink_on;
  const Glyph16& glyph = glyph16(cell.ch);
  int scale = cell_width / 8;
  for (int row = 0; row < kCellHeight; ++row) {
    int line = row / 2;  // the cursor scan line this pixel row shows
    bool cursor_row = with_cursor && line >= cursor_start && line <= cursor_end;
    std::uint32_t* out = &p.rgb[static_cast<std::size_t>((top + row) * kWidth + left)];
    for (int x = 0; x < cell_width; ++x) {
      bool set = !hidden && (glyph[static_cast<std::size_t>(row)] & (0x80 >> (x / scale)));
      out[x] = set || cursor_row ? fg : bg;
    }
  }
}

void render_text(const Frame& f, bool blink_on, const TextColors& colors, Picture& p) {
  int cols = f.text_cols == 40 ? 40 : 80;
  int cell_width = kWidth / cols;
  bool cursor_shown = blink_on && f.cursor_start <= f.cursor_end;
  int start = std::clamp(f.cursor_start, 0, kCursorLines);
  int end = std::min(f.cursor_end, kCursorLines - 1);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < cols; ++col) {
      bool cursor_here = cursor_shown && col == f.cursor_x && row == f.cursor_y;
      render_cell(p, col * cell_width, row * kCellHeight, cell_width,
                  f.cells[static_cast<std::size_t>(row * cols + col)], colors, blink_on,
                  cursor_here, start, end);
    }
  }
}

// Each screen pixel becomes a block of 640 / width x 400 / height.
void render_graphics(const Frame& f, Picture& p) {
  if (f.width <= 0 || f.height <= 0 || kWidth % f.width || kHeight % f.height ||
      f.pixels.size() < static_cast<std::size_t>(f.width * f.height))
    return;  // not a mode this display knows: leave it black
  std::array<std::uint32_t, 256> rgb;
  for (int i = 0; i < 256; ++i) rgb[static_cast<std::size_t>(i)] = graphics_rgb(f.graph_mode, i);
  int sx = kWidth / f.width, sy = kHeight / f.height;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* src = &f.pixels[static_cast<std::size_t>((y / sy) * f.width)];
    std::uint32_t* out = &p.rgb[static_cast<std::size_t>(y * kWidth)];
    for (int x = 0; x < kWidth; ++x) out[x] = rgb[src[x / sx]];
  }
}

}  // namespace

std::optional<TextPalette> text_palette_named(std::string_view name) {
  if (name == "cga") return TextPalette::Cga;
  if (name == "projector") return TextPalette::Projector;
  return std::nullopt;
}

std::uint32_t text_rgb(int color, TextPalette palette) {
  return colors_of(palette)[static_cast<std::size_t>(color & 0x0F)];
}

// Indexes above the mode's largest show as the largest; an unknown mode is black.
std::uint32_t graphics_rgb(int graph_mode, int index) {
  for (const Palette& pal : kPalettes)
    if (pal.mode == graph_mode)
      return pal.colors[static_cast<std::size_t>(std::clamp(index, 0, pal.count - 1))];
  return 0;
}

Picture render(const Frame& frame, bool blink_on, TextPalette palette) {
  Picture p;
  p.width = kWidth;
  p.height = kHeight;
  p.rgb.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
  if (frame.graphics)
    render_graphics(frame, p);
  else
    render_text(frame, blink_on, colors_of(palette), p);
  return p;
}

}  // namespace parta
