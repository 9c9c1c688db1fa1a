// Objects on the two-colour screen.
#include "parta/geometry/screen_drawing.h"

namespace parta::geometry {

// The window does not cut points: one outside it is still plotted where it falls, and only one
// that MapPoint cannot express is dropped.
void ScreenDrawing::PlotPoint(WorldPoint p) {
  if (const auto s = MapPoint(p)) PutScreenPixel(*s);
}

void ScreenDrawing::DrawSegment(WorldPoint p1, WorldPoint p2) {
  if (const auto line = SegmentOnScreen(p1, p2)) DrawScreenLine(*line);
}

void ScreenDrawing::DrawRay(WorldPoint origin, WorldPoint through) {
  if (const auto line = RayOnScreen(origin, through)) DrawScreenLine(*line);
}

void ScreenDrawing::DrawLine(WorldPoint p1, WorldPoint p2) {
  if (const auto line = WholeLineOnScreen(p1, p2)) DrawScreenLine(*line);
}

// The centre is plotted whether or not a side remains. Sides can be left out, so the loop runs to
// sides.count and not to the size of the array.
void ScreenDrawing::DrawCircle(WorldPoint centre, double radius) {
  PlotPoint(centre);
  const CircleSides sides = CircleOnScreen(centre, radius, circle_table_);
  for (int i = 0; i < sides.count; ++i) DrawScreenLine(sides.lines[static_cast<std::size_t>(i)]);
}

}  // namespace parta::geometry
