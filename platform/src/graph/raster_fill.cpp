#include <utility>
#include <vector>

#include "graph/raster.h"

namespace parta::raster {

// Scanline fill with an explicit stack of seeds, so a region of any shape
// costs no recursion. A pixel is open while it is not the border colour and
// not yet filled; the filled marks make the fill colour itself irrelevant.
long flood_fill(Canvas& c, Coord seed_x, Coord seed_y, std::uint8_t border, std::uint8_t fill) {
  const Rect k = c.clip();
  if (!k.contains(seed_x, seed_y)) return 0;
  const int w = k.x2 - k.x1 + 1;
  std::vector<bool> filled(static_cast<std::size_t>(w) * (k.y2 - k.y1 + 1));
  auto mark = [&](int x, int y) {
    return filled[static_cast<std::size_t>(y - k.y1) * w + (x - k.x1)];
  };
  auto open = [&](int x, int y) { return c.at(x, y) != border && !mark(x, y); };

  std::vector<std::pair<int, int>> seeds{{static_cast<int>(seed_x), static_cast<int>(seed_y)}};
  long n = 0;
  while (!seeds.empty()) {
    auto [x, y] = seeds.back();
    seeds.pop_back();
    if (!open(x, y)) continue;
    int left = x, right = x;
    while (left > k.x1 && open(left - 1, y)) --left;
    while (right < k.x2 && open(right + 1, y)) ++right;
    for (int i = left; i <= right; ++i) {
      c.at(i, y) = fill;
      mark(i, y) = true;
    }
    n += right - left + 1;
    for (int ny : {y - 1, y + 1}) {
      if (ny < k.y1 || ny > k.y2) continue;
      bool in_run = false;
      for (int i = left; i <= right; ++i) {
        bool o = open(i, ny);
        if (o && !in_run) seeds.emplace_back(i, ny);
        in_run = o;
      }
    }
  }
  return n;
}

}  // namespace parta::raster
