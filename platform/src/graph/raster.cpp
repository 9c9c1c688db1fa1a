#include "graph/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace parta::raster {
namespace {

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

Coord floor_div(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  if (a % b != 0 && a < 0) --q;
  return static_cast<Coord>(q);
}

// The major-axis steps of a line that fall inside [lo, hi] when the major
// coordinate runs from `from` upwards by `length` steps.
struct StepRange {
  Coord first, last;
};
StepRange steps_inside(Coord from, Coord length, int lo, int hi) {
  return {std::max<Coord>(0, lo - from), std::min<Coord>(length, hi - from)};
}

// Offset along the minor axis at major step i: i * minor / major rounded to
// the nearest, halves away from the start.
Coord minor_offset(Coord i, Coord major, Coord minor) {
  return floor_div(Wide{2} * i * minor + major, Wide{2} * major);
}

}  // namespace

Canvas::Canvas(std::uint8_t* pixels, int width, int height)
    : pixels_(pixels), width_(width), height_(height), clip_{0, 0, width - 1, height - 1} {}

void Canvas::set_clip(const Rect& r) {
  clip_ = {std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, width_ - 1),
           std::min(r.y2, height_ - 1)};
}

bool Canvas::plot(Coord x, Coord y, std::uint8_t color) {
  if (!clip_.contains(x, y)) return false;
  at(static_cast<int>(x), static_cast<int>(y)) = color;
  return true;
}

std::uint8_t Canvas::read(Coord x, Coord y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)];
}

// Only the steps whose major coordinate lies inside the clip rectangle are
// visited, so a line with far-away ends costs no more than one across the screen.
long draw_line(Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color) {
  Coord dx = x2 > x1 ? x2 - x1 : x1 - x2;
  Coord dy = y2 > y1 ? y2 - y1 : y1 - y2;
  bool x_major = dx >= dy;
  // Always walk from the end with the smaller major coordinate: that makes
  // the rounding, and so the pixels, independent of the direction.
  if (x_major ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (dx == 0 && dy == 0) return c.plot(x1, y1, color) ? 1 : 0;
  const Rect& k = c.clip();
  long n = 0;
  if (x_major) {
    Coord sy = y2 >= y1 ? 1 : -1;
    StepRange r = steps_inside(x1, dx, k.x1, k.x2);
    for (Coord i = r.first; i <= r.last; ++i)
      n += c.plot(x1 + i, y1 + sy * minor_offset(i, dx, dy), color);
  } else {
    Coord sx = x2 >= x1 ? 1 : -1;
    StepRange r = steps_inside(y1, dy, k.y1, k.y2);
    for (Coord i = r.first; i <= r.last; ++i)
      n += c.plot(x1 + sx * minor_offset(i, dy, dx), y1 + i, color);
  }
  return n;
}

long draw_rectangle(Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  long n = draw_line(c, x1, y1, x2, y1, color);
  if (y2 != y1) n += draw_line(c, x1, y2, x2, y2, color);
  if (y2 - y1 >= 2) {
    n += draw_line(c, x1, y1 + 1, x1, y2 - 1, color);
    if (x2 != x1) n += draw_line(c, x2, y1 + 1, x2, y2 - 1, color);
  }
  return n;
}

long fill_bar(Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color) {
  const Rect& k = c.clip();
  Coord left = std::max<Coord>(std::min(x1, x2), k.x1);
  Coord right = std::min<Coord>(std::max(x1, x2), k.x2);
  Coord top = std::max<Coord>(std::min(y1, y2), k.y1);
  Coord bottom = std::min<Coord>(std::max(y1, y2), k.y2);
  if (left > right || top > bottom) return 0;
  for (Coord y = top; y <= bottom; ++y)
    std::fill_n(&c.at(static_cast<int>(left), static_cast<int>(y)), right - left + 1, color);
  return static_cast<long>((right - left + 1) * (bottom - top + 1));
}

// The outline is made of two halves: where it is flatter than 45 degrees it
// is sampled column by column, where it is steeper row by row, so it stays
// connected. Only the columns and rows inside the clip rectangle are visited.
long draw_ellipse(Canvas& c, Coord cx, Coord cy, Coord rx, Coord ry, std::uint8_t color) {
  if (rx < 0 || ry < 0) return 0;
  if (rx == 0 || ry == 0) return draw_line(c, cx - rx, cy - ry, cx + rx, cy + ry, color);
  const Rect& k = c.clip();
  double a = static_cast<double>(rx), b = static_cast<double>(ry);
  double diagonal = std::sqrt(a * a + b * b);
  auto other = [](double along, double radius, double across) {
    double t = along / radius;
    return static_cast<Coord>(std::floor(across * std::sqrt(std::max(0.0, 1 - t * t)) + 0.5));
  };
  // Where the slope is exactly 1: x = a^2 / diagonal, y = b^2 / diagonal.
  // Rounding can leave a row (or column) between the two halves untouched,
  // so each half reaches up to the other's last pixel.
  Coord flat_reach = static_cast<Coord>(a * a / diagonal);
  Coord steep_reach = static_cast<Coord>(b * b / diagonal);
  steep_reach = std::max(steep_reach, other(static_cast<double>(flat_reach), a, b) - 1);
  flat_reach = std::max(flat_reach, other(static_cast<double>(steep_reach), b, a) - 1);
  long n = 0;
  for (Coord x = std::max<Coord>(k.x1, cx - flat_reach);
       x <= std::min<Coord>(k.x2, cx + flat_reach); ++x) {
    Coord v = other(static_cast<double>(x - cx), a, b);
    n += c.plot(x, cy - v, color);
    if (v != 0) n += c.plot(x, cy + v, color);
  }
  for (Coord y = std::max<Coord>(k.y1, cy - steep_reach);
       y <= std::min<Coord>(k.y2, cy + steep_reach); ++y) {
    Coord u = other(static_cast<double>(y - cy), b, a);
    n += c.plot(cx - u, y, color);
    if (u != 0) n += c.plot(cx + u, y, color);
  }
  return n;
}

}  // namespace parta::raster
