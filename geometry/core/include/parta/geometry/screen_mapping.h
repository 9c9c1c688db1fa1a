// From world coordinates to screen pixels, and the texts of the coordinate
// panel. Screen coordinates are 16-bit: a position that would not fit is
// reported, never wrapped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "parta/geometry/objects.h"

namespace parta::geometry {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Rounding to the nearest integer, halves away from zero; nothing when the
// value is not finite or the result lies outside -32768 ... 32767.
std::optional<int> RoundToScreen(double v);

// screen x = round(x), screen y = round(y * 0.4086); nothing when either is
// not a 16-bit value (such a point lies far off the screen).
std::optional<ScreenPoint> MapPoint(WorldPoint p);

// The window frame: (0, 0) - (475, 178).
struct ScreenRect {
  ScreenPoint top_left;
  ScreenPoint bottom_right;
};
ScreenRect WindowFrame();

// The panel text of one point, "X=" x " Y=" y with each value rounded and no
// blanks before it (X=120 Y=45). A value whose size is 32767 or more (or that
// is not finite) is written as 0 and sets `overflow`.
std::string CoordinateText(WorldPoint p, bool& overflow);

// A measure as the panel shows it: field width 12, 3 decimals, blanks on the
// left ("       6.000"). A value that is not finite is written as 0.000 and
// sets `overflow`.
std::string ValueText(double v, bool& overflow);

}  // namespace parta::geometry
