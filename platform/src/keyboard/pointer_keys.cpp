#include "keyboard/pointer_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

namespace {

constexpr Key kHome{0, 71}, kPgUp{0, 73}, kEnd{0, 79}, kPgDn{0, 81};
constexpr Key kCtrlLeft{0, 115}, kCtrlRight{0, 116}, kCtrlHome{0, 119}, kCtrlPgUp{0, 132},
    kCtrlEnd{0, 117}, kCtrlPgDn{0, 118};

int sign(int v) { return (v > 0) - (v < 0); }

// The one-pixel move by (sx, sy), each -1, 0 or 1, not both 0.
Key unit_key(int sx, int sy) {
  if (sx != 0 && sy != 0) return sy < 0 ? (sx < 0 ? kHome : kPgUp) : (sx < 0 ? kEnd : kPgDn);
  if (sx != 0) return sx < 0 ? kLeft : kRight;
  return sy < 0 ? kUp : kDown;
}

// The fewest moves from (x, y) to (tx, ty): the Ctrl moves while they fit.
void jump(std::vector<Key>& keys, int x, int y, int tx, int ty, int big) {
  while (x != tx || y != ty) {
    const int dx = tx - x, dy = ty - y;
    if (big > 0 && std::abs(dx) >= big && std::abs(dy) >= big) {
      keys.push_back(dy < 0 ? (dx < 0 ? kCtrlHome : kCtrlPgUp) : (dx < 0 ? kCtrlEnd : kCtrlPgDn));
      x += sign(dx) * big, y += sign(dy) * big;
    } else if (big > 0 && std::abs(dx) >= big) {
      keys.push_back(dx < 0 ? kCtrlLeft : kCtrlRight);
      x += sign(dx) * big;
    } else {
      keys.push_back(unit_key(sign(dx), sign(dy)));
      x += sign(dx), y += sign(dy);
    }
  }
}

// One-pixel moves along the straight line from (x, y) to (tx, ty), so that
// a tool drawing at every move leaves the line a pen would.
void trace(std::vector<Key>& keys, int x, int y, int tx, int ty) {
  const int dx = tx - x, dy = ty - y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  int px = x, py = y;
  for (int i = 1; i <= steps; ++i) {
    const int nx = x + (2 * dx * i + sign(dx) * steps) / (2 * steps);
    const int ny = y + (2 * dy * i + sign(dy) * steps) / (2 * steps);
    if (nx != px || ny != py) keys.push_back(unit_key(sign(nx - px), sign(ny - py)));
    px = nx, py = ny;
  }
}

std::vector<Key> cursor_keys(const PointerTarget& t, const Gesture& g, int x1, int y1, int x2,
                             int y2) {
  // A pixel in the cursor's units: on the cursor's own pixel row, its row.
  auto inside = [&](int& x, int& y) {
    if (t.y_scale != 1 && t.y_scale > 0)
      y = std::lround(t.y * t.y_scale) == y ? t.y : static_cast<int>(std::lround(y / t.y_scale));
    x = std::clamp(x, t.left, t.right);
    y = std::clamp(y, t.top, t.bottom);
  };
  inside(x1, y1);
  std::vector<Key> keys;
  if (g.kind == Gesture::Kind::Tap) {
    if (x1 == t.x && y1 == t.y) return {kEnter};
    jump(keys, t.x, t.y, x1, y1, t.big_step);
    if (t.tap_accepts) keys.push_back(kEnter);
    return keys;
  }
  inside(x2, y2);
  jump(keys, t.x, t.y, x1, y1, t.big_step);
  keys.push_back(kEnter);
  trace(keys, x1, y1, x2, y2);
  keys.push_back(kEnter);
  return keys;
}

std::vector<Key> item_keys(const PointerTarget& t, int x, int y) {
  // Along the items and across them.
  const int along = t.row ? x : y, across = t.row ? y : x;
  const int start = t.row ? t.left : t.top, side = t.row ? t.top : t.left;
  const int length = t.row ? t.width : t.height, breadth = t.row ? t.height : t.width;
  if (t.pitch <= 0 || across < side || across >= side + breadth || along < start) return {};
  const int k = (along - start) / t.pitch;
  if (k >= t.count || along >= start + k * t.pitch + length) return {};
  if (k == t.current) return {kEnter};
  const Key back = t.row ? kLeft : kUp, forward = t.row ? kRight : kDown;
  return k > t.current ? repeat(forward, k - t.current) : repeat(back, t.current - k);
}

// The fewest keys that move a marker on the steps of a curve from the
// marked step to the one shown nearest to (x, y): big steps, then single
// ones, never past the ends of a curve that does not go round.
std::vector<Key> step_keys(const PointerTarget& t, int x, int y) {
  if (t.count <= 0 || t.places.empty()) return {};
  const PointerPlace* nearest = nullptr;
  long best = 0;
  for (const PointerPlace& p : t.places) {
    const long dx = p.x - x, dy = p.y - y, d = dx * dx + dy * dy;
    if (nearest == nullptr || d < best) nearest = &p, best = d;
  }
  const int target = nearest->step;
  if (target < 0 || target >= t.count || target == t.current) return {};
  std::vector<int> distances{target - t.current};
  if (t.cyclic)
    distances.push_back(distances[0] > 0 ? distances[0] - t.count : distances[0] + t.count);
  int best_big = 0, best_small = 0, fewest = -1;
  for (const int d : distances) {
    const int big = t.big_step > 0 ? d / t.big_step : 0;
    for (const int b : {big, big + sign(d)}) {
      if (t.big_step <= 0 && b != 0) continue;
      const int after = t.current + b * t.big_step;
      if (!t.cyclic && (after < 0 || after >= t.count)) continue;
      const int small = d - b * t.big_step;
      const int keys = std::abs(b) + std::abs(small);
      if (fewest < 0 || keys < fewest) fewest = keys, best_big = b, best_small = small;
    }
  }
  std::vector<Key> keys = repeat(best_big < 0 ? kCtrlLeft : kCtrlRight, std::abs(best_big));
  const std::vector<Key> singles = repeat(best_small < 0 ? kLeft : kRight, std::abs(best_small));
  keys.insert(keys.end(), singles.begin(), singles.end());
  return keys;
}

}  // namespace

std::vector<Key> gesture_keys(const Frame& frame, const Gesture& g) {
  if (!frame.graphics) {
    if (g.kind != Gesture::Kind::Tap || g.units == Gesture::Units::ModePixels) return {};
    if (g.units == Gesture::Units::Cells) return tap_keys(frame, g.x1, g.y1);
    if (g.x1 < 0 || g.y1 < 0 || g.x1 >= 640 || g.y1 >= 400) return {};
    return tap_keys(frame, g.x1 * frame.text_cols / 640, g.y1 / 16);
  }
  if (g.units == Gesture::Units::Cells || frame.width <= 0 || frame.height <= 0) return {};
  int x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
  if (g.units == Gesture::Units::Picture) {
    x1 = x1 * frame.width / 640, y1 = y1 * frame.height / 400;
    x2 = x2 * frame.width / 640, y2 = y2 * frame.height / 400;
  }
  if (x1 < 0 || y1 < 0 || x1 >= frame.width || y1 >= frame.height) return {};
  const PointerTarget& t = frame.pointer;
  switch (t.kind) {
    case PointerTarget::Kind::Cursor:
      return cursor_keys(t, g, x1, y1, x2, y2);
    case PointerTarget::Kind::Items:
      return g.kind == Gesture::Kind::Tap ? item_keys(t, x1, y1) : std::vector<Key>{};
    case PointerTarget::Kind::Regions:
      if (g.kind != Gesture::Kind::Tap) break;
      for (const PointerRegion& r : t.regions)
        if (x1 >= r.left && x1 <= r.right && y1 >= r.top && y1 <= r.bottom) {
          std::vector<Key> keys;
          for (const PointerKey& k : r.keys) keys.push_back(Key{k.code, k.scan});
          return keys;
        }
      break;
    case PointerTarget::Kind::Steps:
      return g.kind == Gesture::Kind::Tap ? step_keys(t, x1, y1) : std::vector<Key>{};
    case PointerTarget::Kind::None:
      break;
  }
  return {};
}

}  // namespace parta
