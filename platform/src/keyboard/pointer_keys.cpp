#include "keyboard/pointer_keys.h"

#include <algorithm>

namespace parta {
namespace {

constexpr Key kUp{0, 72}, kDown{0, 80}, kLeft{0, 75}, kRight{0, 77}, kEnter{13, 0};

bool vertical_border(std::uint8_t ch) {
  return ch == 0xB3 || ch == 0xBA || (ch >= 0xB4 && ch <= 0xB9) || ch == 0xCC || ch == 0xC3;
}
bool horizontal_border(std::uint8_t ch) { return ch == 0xC4 || ch == 0xCD; }

// The inside of the box around a cell: the cells between its borders (the
// whole screen where there is none).
struct Box {
  int left, top, right, bottom;  // inclusive
  bool walled = false;           // borders on all four sides
};

Box box_around(const Frame& f, int col, int row) {
  Box b{0, 0, f.text_cols - 1, kTextRows - 1};
  int walls = 0;
  for (int c = col - 1; c >= 0; --c)
    if (vertical_border(f.cell(c, row).ch)) {
      b.left = c + 1;
      ++walls;
      break;
    }
  for (int c = col + 1; c < f.text_cols; ++c)
    if (vertical_border(f.cell(c, row).ch)) {
      b.right = c - 1;
      ++walls;
      break;
    }
  for (int r = row - 1; r >= 0; --r)
    if (horizontal_border(f.cell(col, r).ch)) {
      b.top = r + 1;
      ++walls;
      break;
    }
  for (int r = row + 1; r < kTextRows; ++r)
    if (horizontal_border(f.cell(col, r).ch)) {
      b.bottom = r - 1;
      ++walls;
      break;
    }
  b.walled = walls == 4;
  return b;
}

// The colours most cells of the box have: the box's own.
std::uint8_t box_colours(const Frame& f, const Box& b) {
  int count[256] = {};
  for (int r = b.top; r <= b.bottom; ++r)
    for (int c = b.left; c <= b.right; ++c) ++count[f.cell(c, r).attr];
  int best = 0;
  for (int a = 1; a < 256; ++a)
    if (count[a] > count[best]) best = a;
  return static_cast<std::uint8_t>(best);
}

// A chosen item's bar: the cells of a row in other colours than the box's.
bool marked(const Frame& f, const Box& b, int col, int row) {
  return f.cell(col, row).attr != box_colours(f, b);
}

std::vector<Key> repeat(Key k, int n) { return std::vector<Key>(static_cast<std::size_t>(n), k); }

// A vertical list: the one row of the box whose cell in this column is
// marked, the bar running over most of the box's width. Its items are the
// rows with text (lists leave blank rows between them); a tap on a blank
// row counts for no item.
std::vector<Key> list_keys(const Frame& f, const Box& b, int col, int row) {
  const std::uint8_t own = box_colours(f, b);
  const int width = b.right - b.left + 1;
  auto has_text = [&](int r) {
    for (int c = b.left; c <= b.right; ++c)
      if (f.cell(c, r).ch != ' ' && f.cell(c, r).ch != 0) return true;
    return false;
  };
  // Rows in other colours over most of the width: the bar, and in some
  // lists every item (in colours of their own); the bar is the one row of
  // its colours.
  int bar = -1;
  for (int r = b.top; r <= b.bottom; ++r) {
    const std::uint8_t colours = f.cell(col, r).attr;
    int other = 0;
    for (int c = b.left; c <= b.right; ++c) other += f.cell(c, r).attr != own;
    if (colours == own || other * 2 < width) continue;
    int same = 0;
    for (int q = b.top; q <= b.bottom; ++q) same += f.cell(col, q).attr == colours;
    if (same != 1) continue;
    if (bar >= 0) return {};  // two bars: not a list
    bar = r;
  }
  if (bar < 0) return {};
  if (bar == row) return {kEnter};
  if (!has_text(row)) return {};
  int items = 0;
  for (int r = std::min(bar, row) + 1; r <= std::max(bar, row); ++r) items += has_text(r);
  return row > bar ? repeat(kDown, items) : repeat(kUp, items);
}

// A menu bar: one row of words, the chosen one marked. The items are the
// words (runs of cells that are not blank) of the row, two or more; the
// taps between two items count for neither.
std::vector<Key> bar_keys(const Frame& f, const Box& b, int col, int row) {
  auto blank = [&](int c) { return f.cell(c, row).ch == ' ' && !marked(f, b, c, row); };
  if (blank(col)) return {};
  int item = 0, tapped = -1, chosen = -1;
  for (int c = b.left; c <= b.right;) {
    if (blank(c)) {
      ++c;
      continue;
    }
    bool has_mark = false;
    const int start = c;
    while (c <= b.right && !blank(c)) has_mark |= marked(f, b, c++, row);
    if (col >= start && col < c) tapped = item;
    if (has_mark) {
      if (chosen >= 0) return {};
      chosen = item;
    }
    ++item;
  }
  if (chosen < 0 || tapped < 0 || item < 2) return {};
  if (chosen == tapped) return {kEnter};
  return tapped > chosen ? repeat(kRight, tapped - chosen) : repeat(kLeft, chosen - tapped);
}

}  // namespace

std::vector<Key> tap_keys(const Frame& frame, int col, int row) {
  if (frame.graphics || col < 0 || row < 0 || col >= frame.text_cols || row >= kTextRows) return {};
  // The shades and lines of the pseudographics are the screen's frames.
  const std::uint8_t ch = frame.cell(col, row).ch;
  if (ch >= 0xB0 && ch <= 0xDF) return {};
  const Box b = box_around(frame, col, row);
  if (b.top == b.bottom) return bar_keys(frame, b, col, row);
  if (!b.walled) return bar_keys(frame, b, col, row);
  if (std::vector<Key> keys = list_keys(frame, b, col, row); !keys.empty()) return keys;
  // A one-line menu bar inside a taller box (a window's top line).
  return bar_keys(frame, b, col, row);
}

CellAt cell_at(const Frame& frame, int x, int y) {
  const int cell_width = 640 / frame.text_cols;
  return {x / cell_width, y / 16};
}

}  // namespace parta
