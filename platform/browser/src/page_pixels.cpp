/*
 * Prepares rendered pictures for the canvas: one function unpacks the pixels into bytes, the other
 * compares two pictures row by row to bound their differences.
 */
#include "page_pixels.h"

#include <algorithm>
#include <cstddef>

namespace parta::page {

void to_rgba(const Picture& picture, std::vector<std::uint8_t>& out) {
  out.resize(picture.rgb.size() * 4);
  std::uint8_t* o = out.data();
  for (const std::uint32_t c : picture.rgb) {
    *o++ = static_cast<std::uint8_t>(c >> 16);
    *o++ = static_cast<std::uint8_t>(c >> 8);
    *o++ = static_cast<std::uint8_t>(c);
    *o++ = 255;
  }
}

std::optional<Box> differing_box(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() ||
      a.rgb.size() != static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height))
    return std::nullopt;
  // Start values are inside out, so the first differing pixel replaces them all, and x1 still at
  // -1 afterwards means that none was found.
  int x0 = a.width, x1 = -1, y0 = a.height, y1 = -1;
  for (int y = 0; y < a.height; ++y) {
    const std::uint32_t* ra = a.rgb.data() + static_cast<std::size_t>(y) * a.width;
    const std::uint32_t* rb = b.rgb.data() + static_cast<std::size_t>(y) * b.width;
    int l = 0;
    while (l < a.width && ra[l] == rb[l]) ++l;
    if (l == a.width) continue;
    // Needs no lower bound: the pixel at l differs, so the scan stops there at the latest.
    int r = a.width - 1;
    while (ra[r] == rb[r]) --r;
    x0 = std::min(x0, l);
    x1 = std::max(x1, r);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return std::nullopt;
  return Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace parta::page
