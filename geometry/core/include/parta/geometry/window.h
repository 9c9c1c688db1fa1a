// The drawing window in world coordinates and the aspect factor of the screen.
#pragma once

namespace parta::geometry {

// World coordinates: x to the right, y downwards, one unit of x one pixel.
// The window's bounds belong to it.
constexpr double XMIN = 1;
constexpr double XMAX = 474;
constexpr double YMIN = 2;
constexpr double YMAX = 434;

// Screen y is world y times this (not 200/480).
constexpr double kAspect = 0.4086;

// "#": a random number uniform in [0, kRandomRange).
constexpr double kRandomRange = (XMAX + YMAX) / 4;  // 227

}  // namespace parta::geometry
