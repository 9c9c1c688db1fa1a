// Cutting segments, rays and whole lines to the drawing window, in world
// coordinates, and their screen lines. Ends on the border count as inside.
#pragma once

#include <optional>

#include "parta/geometry/objects.h"
#include "parta/geometry/screen_mapping.h"

namespace parta::geometry {

struct WorldSegment {
  WorldPoint p1;
  WorldPoint p2;
  bool operator==(const WorldSegment&) const = default;
};

struct ScreenLine {
  ScreenPoint p1;
  ScreenPoint p2;
  bool operator==(const ScreenLine&) const = default;
};

// The chord of the whole line through p1 and p2 inside the window, its first
// end with the smaller x; nothing when the line misses the window, touches it
// in one point only or is not a line (equal or non-finite points).
std::optional<WorldSegment> WindowChord(WorldPoint p1, WorldPoint p2);

// The part of segment p1 - p2 inside the window: the whole segment, the whole
// chord, or from the end inside to the chord's end beyond the other one;
// nothing when the ends coincide or no part lies inside.
std::optional<WorldSegment> ClipSegment(WorldPoint p1, WorldPoint p2);

// Where the ray from `origin` through `through` meets the border line it runs
// towards (y = YMIN or YMAX when steep, x = XMIN or XMAX otherwise): the end
// of the segment that draws it, before cutting. Nothing when the two points
// coincide or are not finite, or the origin already lies beyond that border
// line, so a ray that points away from the window draws nothing.
std::optional<WorldPoint> RayEnd(WorldPoint origin, WorldPoint through);

// The segment across the window that draws the whole line (before cutting);
// nothing when the points coincide or are not finite.
std::optional<WorldSegment> WholeLineSpan(WorldPoint p1, WorldPoint p2);

// The screen lines that draw them: the cut part, mapped. Nothing when nothing
// is drawn.
std::optional<ScreenLine> SegmentOnScreen(WorldPoint p1, WorldPoint p2);
std::optional<ScreenLine> RayOnScreen(WorldPoint origin, WorldPoint through);
std::optional<ScreenLine> WholeLineOnScreen(WorldPoint p1, WorldPoint p2);

}  // namespace parta::geometry
