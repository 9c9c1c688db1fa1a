/*
 * Each drawing call goes through these helpers in order: graphics_machine to get past text mode,
 * viewport_canvas for a clipped view of the frame's own pixels, the colour clamp, and drawn to
 * report the pixel count.
 */
#include "graph/graph_canvas.h"

#include <algorithm>

#include "parta/graph.h"

namespace parta::graph_impl {
namespace {

constexpr ModeInfo kModes[] = {
    {graph::CGAC0, 320, 200, 2},
    {graph::CGAC1, 320, 200, 2},
    {graph::CGAC2, 320, 200, 2},
    {graph::CGAHi, 640, 200, 1},
};

}  // namespace

const ModeInfo* find_mode(int mode) {
  for (const ModeInfo& info : kModes)
    if (info.mode == mode) return &info;
  return nullptr;
}

const ModeInfo& mode_of(const Frame& f) {
  const ModeInfo* info = find_mode(f.graph_mode);
  // An unknown graph_mode falls back to the first row, so callers need no null check.
  return info ? *info : kModes[0];
}

Machine* graphics_machine() {
  Machine& m = current_machine();
  if (m.frame.graphics) return &m;
  m.gfx.result = graph::grError;
  return nullptr;
}

raster::Canvas viewport_canvas(Machine& m) {
  Frame& f = m.frame;
  raster::Canvas c(f.pixels.data(), f.width, f.height);
  if (m.gfx.vp_clip) c.set_clip({m.gfx.vp_x1, m.gfx.vp_y1, m.gfx.vp_x2, m.gfx.vp_y2});
  return c;
}

std::uint8_t draw_color(const Machine& m, int color) {
  // At 2 bits per pixel the limit is (1 << 2) - 1 = 3, so 9 draws as 3 and -1 as 0.
  return static_cast<std::uint8_t>(std::clamp(color, 0, mode_of(m.frame).max_color()));
}

std::uint8_t fill_color(const Machine& m) {
  return m.gfx.fill_pattern == kEmptyFill ? 0 : draw_color(m, m.gfx.fill_color);
}

void drawn(Machine& m, pace::Kind kind, long pixels) { m.touched(kind, pixels); }

}  // namespace parta::graph_impl
