// Cutting segments, rays and whole lines to the drawing window.
#include "parta/geometry/clipping.h"

#include <algorithm>
#include <cmath>

#include "parta/geometry/window.h"

namespace parta::geometry {
namespace {

bool Finite(WorldPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Within(double v, double low, double high) { return low <= v && v <= high; }

// Where an end lies along the chord: before its first end, on it, after it.
enum class Side { Before, Within, After };

Side SideOf(double t, double first, double last) {
  if (t < first) return Side::Before;
  if (t > last) return Side::After;
  return Side::Within;
}

WorldPoint IntoWindow(WorldPoint p) {
  return {std::clamp(p.x, XMIN, XMAX), std::clamp(p.y, YMIN, YMAX)};
}

}  // namespace

std::optional<WorldSegment> WindowChord(WorldPoint p1, WorldPoint p2) {
  if (!Finite(p1) || !Finite(p2) || p1 == p2) return std::nullopt;
  if (p1.x == p2.x) {
    if (!Within(p1.x, XMIN, XMAX)) return std::nullopt;
    return WorldSegment{{p1.x, YMIN}, {p1.x, YMAX}};
  }
  if (p1.y == p2.y) {
    if (!Within(p1.y, YMIN, YMAX)) return std::nullopt;
    return WorldSegment{{XMIN, p1.y}, {XMAX, p1.y}};
  }
  // (y2 - y1) x - (x2 - x1) y = y2 x1 - y1 x2
  const double a = p2.y - p1.y, b = p2.x - p1.x, c = p2.y * p1.x - p1.y * p2.x;
  WorldPoint found[4];
  int count = 0;
  // A left or right crossing exactly at a corner is counted by the top or bottom.
  for (const double x : {XMIN, XMAX}) {
    const double y = (a * x - c) / b;
    if (YMIN < y && y < YMAX) found[count++] = {x, y};
  }
  for (const double y : {YMIN, YMAX}) {
    const double x = (c + b * y) / a;
    if (Within(x, XMIN, XMAX)) found[count++] = {x, y};
  }
  if (count != 2) return std::nullopt;
  if (found[1].x < found[0].x) return WorldSegment{found[1], found[0]};
  return WorldSegment{found[0], found[1]};
}

std::optional<WorldSegment> ClipSegment(WorldPoint p1, WorldPoint p2) {
  if (p1 == p2) return std::nullopt;
  const auto chord = WindowChord(p1, p2);
  if (!chord) return std::nullopt;
  // The ends are placed along the chord by one coordinate: x, or y for a steep
  // chord. Both give the same answer for a line; y keeps it for a nearly
  // vertical one whose x extent rounds away.
  const bool steep = std::fabs(chord->p2.y - chord->p1.y) > std::fabs(chord->p2.x - chord->p1.x);
  auto along = [steep](WorldPoint p) { return steep ? p.y : p.x; };
  const bool reversed = along(chord->p2) < along(chord->p1);
  const WorldPoint low = reversed ? chord->p2 : chord->p1;
  const WorldPoint high = reversed ? chord->p1 : chord->p2;
  const Side s1 = SideOf(along(p1), along(low), along(high));
  const Side s2 = SideOf(along(p2), along(low), along(high));
  auto chord_end = [&](Side side) { return side == Side::Before ? low : high; };
  std::optional<WorldSegment> part;
  if (s1 == Side::Within && s2 == Side::Within) {
    part = WorldSegment{p1, p2};
  } else if (s1 == Side::Within) {
    part = WorldSegment{p1, chord_end(s2)};
  } else if (s2 == Side::Within) {
    part = WorldSegment{p2, chord_end(s1)};
  } else if (s1 != s2) {
    part = chord;
  }
  // Ends computed from huge coordinates may stray by rounding; the screen
  // line never leaves the window.
  if (part) part = WorldSegment{IntoWindow(part->p1), IntoWindow(part->p2)};
  return part;
}

std::optional<WorldPoint> RayEnd(WorldPoint origin, WorldPoint through) {
  if (!Finite(origin) || !Finite(through)) return std::nullopt;
  const double dx = origin.x - through.x, dy = origin.y - through.y;
  if (dx == 0 && dy == 0) return std::nullopt;
  if (std::fabs(dy) > std::fabs(dx)) {
    const bool down = through.y > origin.y;
    const double y = down ? YMAX : YMIN;
    if (down ? origin.y > y : origin.y < y) return std::nullopt;
    return WorldPoint{(y - origin.y) * (dx / dy) + origin.x, y};
  }
  const bool right = through.x > origin.x;
  const double x = right ? XMAX : XMIN;
  if (right ? origin.x > x : origin.x < x) return std::nullopt;
  return WorldPoint{x, (x - origin.x) * (dy / dx) + origin.y};
}

std::optional<WorldSegment> WholeLineSpan(WorldPoint p1, WorldPoint p2) {
  if (!Finite(p1) || !Finite(p2)) return std::nullopt;
  const double dx = p1.x - p2.x, dy = p1.y - p2.y;
  if (std::fabs(dy) > std::fabs(dx)) {
    return WorldSegment{{(YMIN - p1.y) * (dx / dy) + p1.x, YMIN},
                        {(YMAX - p1.y) * (dx / dy) + p1.x, YMAX}};
  }
  if (dx == 0) return std::nullopt;
  return WorldSegment{{XMIN, (XMIN - p1.x) * (dy / dx) + p1.y},
                      {XMAX, (XMAX - p1.x) * (dy / dx) + p1.y}};
}

std::optional<ScreenLine> SegmentOnScreen(WorldPoint p1, WorldPoint p2) {
  const auto part = ClipSegment(p1, p2);
  if (!part) return std::nullopt;
  const auto a = MapPoint(part->p1);
  const auto b = MapPoint(part->p2);
  if (!a || !b) return std::nullopt;
  return ScreenLine{*a, *b};
}

std::optional<ScreenLine> RayOnScreen(WorldPoint origin, WorldPoint through) {
  const auto end = RayEnd(origin, through);
  if (!end) return std::nullopt;
  return SegmentOnScreen(origin, *end);
}

std::optional<ScreenLine> WholeLineOnScreen(WorldPoint p1, WorldPoint p2) {
  const auto span = WholeLineSpan(p1, p2);
  if (!span) return std::nullopt;
  return SegmentOnScreen(span->p1, span->p2);
}

}  // namespace parta::geometry
