/*
 * Scales in two passes, first across and then down, guided by one table of taps per axis. resize
 * builds the tables and clears across_, which holds picture rows already stretched to the box
 * width. paint refreshes the part of across_ that a region affects, then blends neighbouring rows
 * of it into out. Both buffers keep earlier results outside that part, so the whole picture must
 * be painted after a resize before smaller regions are.
 */
#include "scaler.h"

#include <algorithm>

namespace parta::window {
namespace {

// weight / 256 of a, the rest of b, channel by channel (two at a time).
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight >= 256) return a;
  const auto w = static_cast<std::uint32_t>(weight), v = 256 - w;
  // Red and blue share one multiplication: the weights add up to 256, so blue's sum is at most 255
  // * 256 and stays below red's bits.
  const std::uint32_t rb = (((a & 0xFF00FF) * w + (b & 0xFF00FF) * v) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0x00FF00) * w + (b & 0x00FF00) * v) >> 8) & 0x00FF00;
  return rb | g;
}

// The box pixels [first, last) whose taps read picture pixels in [lo, hi).
std::pair<int, int> touched(const std::vector<Tap>& taps, int lo, int hi) {
  int first = static_cast<int>(taps.size()), last = 0;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    const Tap& t = taps[static_cast<std::size_t>(i)];
    // A blended tap also reads first + 1, so a change in that pixel alone still counts.
    const int end = t.weight < 256 ? t.first + 2 : t.first + 1;
    if (t.first < hi && end > lo) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  // With no tap touched, first is still the size and last is 0; this makes the range empty instead
  // of reversed.
  return {first, std::max(first, last)};
}

}  // namespace

std::vector<Tap> axis_taps(int source, int dest) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(dest, 0)));
  if (source <= 0 || dest <= 0) return taps;
  for (int i = 0; i < dest; ++i) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    if (source > dest) {  // shrinking: the pixel under the centre
      t.first = static_cast<int>((2L * i + 1) * source / (2L * dest));
      continue;
    }
    // Box pixel i covers [i * source, (i + 1) * source) in units of 1/dest picture pixel.
    const long start = static_cast<long>(i) * source, end = start + source;
    t.first = static_cast<int>(start / dest);
    const long boundary = (t.first + 1L) * dest;
    // A box pixel is no wider than a picture pixel here, so it straddles two at most. For 2 pixels
    // shown in 3, i = 1 covers 2 to 4 with the boundary at 3, giving weight 1 * 256 / 2 = 128.
    if (end > boundary && t.first + 1 < source)
      t.weight = static_cast<int>((boundary - start) * 256 / source);
  }
  return taps;
}

void Scaler::resize(int picture_w, int picture_h, int box_w, int box_h) {
  picture_w_ = picture_w;
  picture_h_ = picture_h;
  cols_ = axis_taps(picture_w, box_w);
  rows_ = axis_taps(picture_h, box_h);
  across_.assign(static_cast<std::size_t>(std::max(picture_h, 0)) * cols_.size(), 0);
}

Box Scaler::paint(const Picture& picture, const Box& region, std::vector<std::uint32_t>& out) {
  const std::size_t bw = cols_.size();
  out.resize(bw * rows_.size());
  // The picture must have the size last given to resize. Otherwise out gets its length but no new
  // pixels.
  if (picture.width != picture_w_ || picture.height != picture_h_ || bw == 0 || rows_.empty())
    return {};
  const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.w, picture_w_);
  const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.h, picture_h_);
  if (x0 >= x1 || y0 >= y1) return {};
  const auto [bx0, bx1] = touched(cols_, x0, x1);
  const auto [by0, by1] = touched(rows_, y0, y1);
  if (bx0 >= bx1 || by0 >= by1) return {};

  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* src = &picture.rgb[static_cast<std::size_t>(y * picture_w_)];
    std::uint32_t* dst = &across_[static_cast<std::size_t>(y) * bw];
    for (int x = bx0; x < bx1; ++x) {
      const Tap& t = cols_[static_cast<std::size_t>(x)];
      dst[x] = t.weight >= 256 ? src[t.first] : mix(src[t.first], src[t.first + 1], t.weight);
    }
  }
  for (int y = by0; y < by1; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* a = &across_[static_cast<std::size_t>(t.first) * bw];
    // An unblended last row has no row after it in across_, so b points at a again.
    const std::uint32_t* b = t.weight >= 256 ? a : a + bw;
    std::uint32_t* dst = &out[static_cast<std::size_t>(y) * bw];
    for (int x = bx0; x < bx1; ++x) dst[x] = mix(a[x], b[x], t.weight);
  }
  return Box{bx0, by0, bx1 - bx0, by1 - by0};
}

}  // namespace parta::window
