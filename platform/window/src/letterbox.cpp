/*
 * Integer arithmetic fits a 4:3 box to whichever side of the area runs out first, and finds the
 * enlargement that covers such a box.
 */
#include "letterbox.h"

#include <algorithm>

namespace parta::window {

Box letterbox(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  Box b;
  if (static_cast<long>(w) * 3 > static_cast<long>(h) * 4) {
    b.h = h;
    b.w = std::max(1, static_cast<int>(static_cast<long>(h) * 4 / 3));
  } else {
    b.w = w;
    b.h = std::max(1, static_cast<int>(static_cast<long>(w) * 3 / 4));
  }
  b.x = (w - b.w) / 2;
  b.y = (h - b.h) / 2;
  return b;
}

int sharp_scale(const Box& box, int picture_w, int picture_h) {
  constexpr int kMaxScale = 8;
  if (box.w <= 0 || box.h <= 0 || picture_w <= 0 || picture_h <= 0) return 1;
  // Rounds up, so the enlargement never falls short: 1000 over 640 gives 1639 / 640 = 2.
  const int sx = (box.w + picture_w - 1) / picture_w;
  const int sy = (box.h + picture_h - 1) / picture_h;
  return std::clamp(std::max(sx, sy), 1, kMaxScale);
}

}  // namespace parta::window
