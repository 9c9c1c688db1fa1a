// What the graphics functions share: the mode table, the current machine's
// screen as a raster canvas clipped to the viewport, and colour handling.
#pragma once

#include <cstdint>

#include "graph/raster.h"
#include "machine/machine.h"

namespace parta::graph_impl {

// The justifications graph.h does not name (LeftText and TopText are there).
constexpr int kCenterText = 1, kRightText = 2, kBottomText = 0;
// The fill and line styles graph.h does not name.
constexpr int kEmptyFill = 0;
constexpr int kUserBitLn = 4;

struct ModeInfo {
  int mode;
  int width, height;
  int bits_per_pixel;
  int max_color() const { return (1 << bits_per_pixel) - 1; }
};

// nullptr for a mode the CGA driver does not have.
const ModeInfo* find_mode(int mode);
// The mode the frame is in (mode 0 before any InitGraph).
const ModeInfo& mode_of(const Frame& f);

// The running machine while graphics is on; otherwise records grError and
// gives nullptr, so drawing in text mode does nothing.
Machine* graphics_machine();

// The screen, clipped to the viewport when clipping is on.
raster::Canvas viewport_canvas(Machine& m);
// Viewport-relative coordinates to screen coordinates.
inline raster::Coord screen_x(const Machine& m, int x) { return raster::Coord{m.gfx.vp_x1} + x; }
inline raster::Coord screen_y(const Machine& m, int y) { return raster::Coord{m.gfx.vp_y1} + y; }

// A colour as drawn: indexes above the mode's largest draw as the largest.
std::uint8_t draw_color(const Machine& m, int color);
// The colour bars and flood fills use (the empty pattern fills with background).
std::uint8_t fill_color(const Machine& m);

// Ends a drawing call of a kind that wrote `pixels`.
void drawn(Machine& m, pace::Kind kind, long pixels);

}  // namespace parta::graph_impl
