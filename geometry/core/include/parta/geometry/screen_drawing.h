// A Drawing on a two-colour screen: maps and cuts every object and hands
// pixels and lines in colour 1 to the two primitives the program supplies.
#pragma once

#include "parta/geometry/circle.h"
#include "parta/geometry/drawing.h"

namespace parta::geometry {

class ScreenDrawing : public Drawing {
 public:
  ScreenDrawing() : circle_table_(MakeCircleTable()) {}

  // A point is plotted where it falls on the screen, inside the window or not;
  // one that does not map to 16-bit coordinates is not plotted.
  void PlotPoint(WorldPoint p) override;
  void DrawSegment(WorldPoint p1, WorldPoint p2) override;
  void DrawRay(WorldPoint origin, WorldPoint through) override;
  void DrawLine(WorldPoint p1, WorldPoint p2) override;
  // The centre plotted, then the sides within the window.
  void DrawCircle(WorldPoint centre, double radius) override;

 protected:
  // PutPixel in colour 1; Line in colour 1, both ends drawn.
  virtual void PutScreenPixel(ScreenPoint p) = 0;
  virtual void DrawScreenLine(ScreenLine line) = 0;

 private:
  CircleTable circle_table_;
};

}  // namespace parta::geometry
