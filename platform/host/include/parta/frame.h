// What the emulated display holds: the text screen or the graphics screen.
// Backends and snapshots read it; only the platform writes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parta {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
};

constexpr int kTextRows = 25;
constexpr int kMaxTextCols = 80;

// What a tap or a drag on a graphics screen stands for, as the program
// declares it while it reads keys (parta/pointer.h), in the pixels of the
// graphics mode: a cursor the arrow keys move, a column or row of items
// that the arrows choose among, rectangles that stand for keys, or a
// marker on the steps of a curve.
struct PointerKey {
  std::uint8_t code, scan;  // scan 0: an ordinary key
  bool operator==(const PointerKey&) const = default;
};
struct PointerRegion {
  int left, top, right, bottom;  // inclusive
  std::vector<PointerKey> keys;  // in order
};
// Where step `step` of a curve shows on the screen.
struct PointerPlace {
  int step, x, y;
};

struct PointerTarget {
  enum class Kind { None, Cursor, Items, Regions, Steps } kind = Kind::None;
  // Cursor: where it is, where it may go, and the length of the Ctrl moves.
  int x = 0, y = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int big_step = 0;
  // Cursor units per screen pixel down (the picture's y is round(y * y_scale)),
  // and whether a tap accepts the place at once (Enter after the moves).
  double y_scale = 1;
  bool tap_accepts = false;
  // Items: count boxes of width x height, the first with its top left at
  // (left, top), each pitch pixels below the one before (right of it, in a
  // row); current is chosen.
  int count = 0, current = 0, width = 0, height = 0, pitch = 0;
  bool row = false;
  // Regions: a tap in one gives its keys.
  std::vector<PointerRegion> regions;
  // Steps: count steps, current the marked one, moved by one with Left and
  // Right and by big_step with the Ctrl arrows, around the ends if cyclic;
  // places where the steps show.
  bool cyclic = false;
  std::vector<PointerPlace> places;
};

// One key of the program's key bar (parta/key_bar.h): a key script's key
// name and what the key does, UTF-8.
struct KeyBarKey {
  std::string name, label;
  bool operator==(const KeyBarKey&) const = default;
};

struct Frame {
  bool graphics = false;

  // Text mode (kept while graphics is on, as the hardware keeps its text page).
  int text_cols = 80;                                  // 40 or 80
  std::array<Cell, kMaxTextCols * kTextRows> cells{};  // row-major, text_cols per row used
  int cursor_x = 0, cursor_y = 0;                      // 0-based screen cell
  int cursor_start = 6, cursor_end = 7;                // scan lines; start > end hides it

  // Graphics mode.
  int graph_mode = 0;  // 0, 1, 2 or 4
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height colour indexes

  // Bumped on every change, so a backend can tell whether to redraw.
  std::uint64_t version = 0;

  // Not drawn: what a pointer on the graphics screen stands for now, and
  // the keys the program takes (empty: it declared none).
  PointerTarget pointer;
  std::vector<KeyBarKey> key_bar;

  Cell& cell(int col, int row) { return cells[static_cast<std::size_t>(row * text_cols + col)]; }
  const Cell& cell(int col, int row) const {
    return cells[static_cast<std::size_t>(row * text_cols + col)];
  }
};

// A rendered picture of the display, 0xRRGGBB per pixel.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
};

// How the host shows the 16 text colours: as the CGA card did, or with the
// dark colours lifted for a projector, where every pair of text and
// background colour the suite shows keeps a contrast of 3:1 or more.
// Graphics colours are the same in both.
enum class TextPalette { Cga, Projector };
// The palette of a setting's value: "cga" or "projector".
std::optional<TextPalette> text_palette_named(std::string_view name);

// The display as the user sees it: 640 x 400 for every mode (text with the
// 8 x 16 font, 40-column text and 320-wide graphics doubled horizontally,
// 200-line graphics doubled vertically). blink_on chooses the phase of
// blinking characters and of the cursor.
Picture render(const Frame& frame, bool blink_on, TextPalette palette = TextPalette::Cga);

// Writes the picture as a PNG file; false when it cannot be written.
bool write_png(const std::filesystem::path& file, const Picture& picture);

// The CGA video memory (16384 bytes from B800:0000) that shows a graphics
// frame: bytes 0 ... 7999 hold the even rows (y = 0, 2, ..., 198), bytes
// 8192 ... 16191 the odd rows, 80 bytes a row; in the 320 x 200 modes a byte
// holds 4 pixels of 2 bits, in the 640 x 200 mode 8 pixels of 1 bit, the
// leftmost pixel in the highest bits. The bytes between the halves are 0.
// Empty for a text frame.
constexpr std::size_t kScreenMemorySize = 16384;
std::vector<std::uint8_t> screen_memory(const Frame& frame);

// The RGB colour of a graphics colour index in a CGA mode, and of a text colour 0-15.
std::uint32_t graphics_rgb(int graph_mode, int index);
std::uint32_t text_rgb(int color, TextPalette palette = TextPalette::Cga);

}  // namespace parta
