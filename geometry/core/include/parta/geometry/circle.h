// The 120-sided circle: its sides on the screen, built by octants from a
// table of cos and sin of 3, 6, ... 45 degrees. Sides are never cut: a side
// with an end outside the window is left out whole.
#pragma once

#include <array>

#include "parta/geometry/clipping.h"

namespace parta::geometry {

struct CircleTable {
  std::array<double, 16> cos{};  // index i: cos(i * 3 degrees), i = 1 ... 15
  std::array<double, 16> sin{};
};

// Filled at the start of each run.
CircleTable MakeCircleTable();

struct CircleSides {
  std::array<ScreenLine, 120> lines{};
  int count = 0;
};

// The sides of the circle (cx, cy, r) that lie within the window, in drawing
// order (for i = 1 ... 15: chain a, then chain b, each in the sign order
// (+x, +y), (+x, -y), (-x, +y), (-x, -y)). None when the centre does not map
// to 16-bit screen coordinates or a number is not finite.
CircleSides CircleOnScreen(WorldPoint centre, double radius, const CircleTable& table);

}  // namespace parta::geometry
